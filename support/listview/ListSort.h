#pragma once
// Sorting a list view by one column: through the control's own text sort, or through a compare
// function that reads the two rows' cells again for every comparison (a cell takes part with its
// first 127 characters) and compares them as dates, numbers, texts, sizes, names or durations.
// The column, list and base folder of the running sort are module state (the sort context): one
// sort at a time.
#include <cstdint>
#include <optional>
#include <string>

#include <QString>

namespace platform {
class ListView;
}

enum ListSortKind : int32_t {
  lskControl = 0,  // the control's own sort of the column's text
  lskDate = 1,     // CompareDates
  lskNumber = 2,   // CompareNumbers
  lskText = 3,     // CompareTexts
  lskText2 = 4,    // CompareTexts
  lskSize = 5,     // CompareSizes
  lskName = 6,     // CompareNamesFoldersFirst
  lskTime = 7,     // CompareTimes
};

struct ListSortContext {
  platform::ListView* list = nullptr;
  int column = 0;  // 0: the row's text; n: the n-th sub-item
  int kind = 0;
  std::optional<std::string> baseFolder;
};
const ListSortContext& CurrentSortContext();

// Sorts by a column (0-based) with a kind and an order (0 ascending, 1 descending). A kind outside
// 0..7 sorts nothing. Always true.
bool SortListView(platform::ListView& list, int column, int kind, int order,
                  const std::optional<std::string>& baseFolder = std::nullopt);

// The sort context column's text of the row with an item parameter (127 characters at most),
// empty when there is no such row.
QString CellTextByParam(intptr_t param, platform::ListView* list);

// The compare functions: two item parameters and the sort order; negative, zero or positive,
// negated for order 1.
int CompareDates(intptr_t item1, intptr_t item2, intptr_t order);
int CompareNumbers(intptr_t item1, intptr_t item2, intptr_t order);
// Equal texts never compare equal: they give 1 in either order.
int CompareTexts(intptr_t item1, intptr_t item2, intptr_t order);
int CompareSizes(intptr_t item1, intptr_t item2, intptr_t order);
// Folders (upper-cased) before files (lower-cased), by code units; the sign is the reverse of the
// other kinds, so order 1 gives folders first from A to Z.
int CompareNamesFoldersFirst(intptr_t item1, intptr_t item2, intptr_t order);
int CompareTimes(intptr_t item1, intptr_t item2, intptr_t order);
