/*
 * Sorts a list view by one column, either with the control's own sort or with a compare function
 * that a table picks by kind. Before each sort SortListView fills the module-wide g_context, which
 * the compare functions read back. For the custom kinds it builds the collator and separators once
 * in g_tools and drops them after the sort. Compare functions called with no sort running build
 * their own tools on every call.
 */
#include "support/listview/ListSort.h"

#include <QCollator>
#include <QFile>
#include <QLocale>

#include "platform/gui/ListView.h"
#include "support/Paths.h"
#include "support/listview/ListSortKeys.h"
#include "support/locale/LocaleNumbers.h"

namespace {

ListSortContext g_context;
// The locale's collation and number separators, made once per sort.
struct SortTools {
  QCollator collator;
  QString decimal, thousands;
};
std::optional<SortTools> g_tools;

SortTools MakeTools() {
  SortTools t{QCollator(QLocale()), {}, {}};
  t.collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::string dec, thou;
  LocaleNumberSeparators(dec, thou);
  t.decimal = QString::fromStdString(dec);
  t.thousands = QString::fromStdString(thou);
  return t;
}
// The sort's tools, or fresh ones for a compare function called outside a sort.
const SortTools& Tools(std::optional<SortTools>& scratch) {
  if (g_tools) return *g_tools;
  return scratch.emplace(MakeTools());
}

int Sign(double d) { return d < 0 ? -1 : d > 0 ? 1 : 0; }
// Order 1 flips the sign, so one key comparison serves both directions.
int Ordered(int result, intptr_t order) { return order == 1 ? -result : result; }

template <typename KeyOf>
int CompareKeys(intptr_t item1, intptr_t item2, intptr_t order, KeyOf keyOf) {
  double k1 = keyOf(CellTextByParam(item1, g_context.list));
  double k2 = keyOf(CellTextByParam(item2, g_context.list));
  // Keys are compared by the sign of their difference, so 3.5 against 3.2 gives 1 and not a
  // truncated 0.
  return Ordered(Sign(k1 - k2), order);
}

QString NameKey(const QString& text) {
  // Without a base folder every name counts as a folder and is upper-cased.
  if (!g_context.baseFolder) return text.toUpper();
  // The folder test uses the text as shown: names on Linux are case-sensitive.
  std::string candidate = *g_context.baseFolder + QFile::encodeName(text).toStdString();
  // The case marks the kind: by code unit, upper-case letters sort below lower-case ones.
  return FolderExists(candidate) ? text.toUpper() : text.toLower();
}

}  // namespace

const ListSortContext& CurrentSortContext() { return g_context; }

bool SortListView(platform::ListView& list, int column, int kind, int order,
                  const std::optional<std::string>& baseFolder) {
  list.SetSorted(false);
  list.SetSortKey(static_cast<int16_t>(column));
  list.SetSortOrder(order);
  g_context.column = column;
  g_context.kind = kind;
  g_context.list = &list;
  g_context.baseFolder = baseFolder;
  // Indexed by kind; slot 0 stays unused because lskControl sorts without a compare function.
  static constexpr platform::ListCompareFunction kCompare[] = {
      nullptr, CompareDates, CompareNumbers, CompareTexts, CompareTexts, CompareSizes, CompareNamesFoldersFirst, CompareTimes};
  if (kind == lskControl) {
    list.SetSortKey(static_cast<int16_t>(column));
    list.SetSortOrder(order);
    list.SetSorted(true);
  } else if (kind >= lskDate && kind <= lskTime) {
    // Tools are made once here and reset afterwards, so the locale is read once per sort rather
    // than once per comparison.
    g_tools.emplace(MakeTools());
    list.SortItems(kCompare[kind], order);
    g_tools.reset();
  }
  return true;
}

QString CellTextByParam(intptr_t param, platform::ListView* list) {
  if (!list) return {};
  platform::ListFindRecord find;
  find.flags = platform::LVFI_PARAM;
  find.lParam = param;
  // -1 searches from the start of the list; a parameter that no row holds gives a negative row and
  // an empty text.
  int row = list->FindItem(-1, find);
  QChar buffer[128];
  platform::ListItemRecord rec;
  rec.mask = platform::LVIF_TEXT;
  rec.iSubItem = g_context.column;
  rec.pszText = buffer;
  // The buffer holds 128 characters, one of which the terminator takes, so at most 127 are read.
  rec.cchTextMax = 128;
  int copied = row >= 0 ? list->GetItemText(row, rec) : 0;
  return copied > 0 ? QString(buffer, copied) : QString();
}

int CompareDates(intptr_t item1, intptr_t item2, intptr_t order) {
  return CompareKeys(item1, item2, order, DateKey);
}

int CompareNumbers(intptr_t item1, intptr_t item2, intptr_t order) {
  return CompareKeys(item1, item2, order, NumberKey);
}

int CompareTexts(intptr_t item1, intptr_t item2, intptr_t order) {
  QString t1 = CellTextByParam(item1, g_context.list);
  QString t2 = CellTextByParam(item2, g_context.list);
  std::optional<SortTools> scratch;
  int c = Tools(scratch).collator.compare(t1, t2);
  int result = Ordered(c < 0 ? -1 : c > 0 ? 1 : 0, order);
  return result == 0 ? 1 : result;
}

int CompareSizes(intptr_t item1, intptr_t item2, intptr_t order) {
  std::optional<SortTools> scratch;
  const SortTools& tools = Tools(scratch);
  return CompareKeys(item1, item2, order, [&](const QString& t) { return SizeKey(t, tools.decimal, tools.thousands); });
}

int CompareNamesFoldersFirst(intptr_t item1, intptr_t item2, intptr_t order) {
  QString k1 = NameKey(CellTextByParam(item1, g_context.list));
  QString k2 = NameKey(CellTextByParam(item2, g_context.list));
  int c = QString::compare(k1, k2, Qt::CaseSensitive);
  return Ordered(c < 0 ? 1 : c > 0 ? -1 : 0, order);
}

int CompareTimes(intptr_t item1, intptr_t item2, intptr_t order) {
  return CompareKeys(item1, item2, order, [](const QString& t) { return static_cast<double>(TimeTextToSeconds(t)); });
}
