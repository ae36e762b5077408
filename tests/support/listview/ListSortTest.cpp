/*
 * Exercises SortListView and its helpers against a real ListView with a name column and a value
 * column. The fixture names rows a, b, c… by position, so an expected order reads as a string of
 * those letters. Each test sorts one column with a sort kind and an order (0 ascending, 1
 * descending). It then checks the row order, the control's stored sort state, or the compare
 * functions CompareTexts and CompareSizes called directly with row params. Every test starts under
 * the German default locale.
 */
#include "support/listview/ListSort.h"

#include <gtest/gtest.h>

#include "platform/gui/ListView.h"
#include "support/listview/ListStyles.h"
#include "tests/common/TestDir.h"
#include "tests/platform/gui/GuiTestApp.h"

namespace {

using platform::ListView;

class ListSortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GuiTestApp();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    list = std::make_unique<ListView>();
    list->ColumnHeaders().Add("Name");
    list->ColumnHeaders().Add("Wert");
  }
  // Rows named by their position, with a value in column 1.
  void Rows(std::initializer_list<QString> values) {
    // Names come from 'a' plus the position, so the letters only hold for up to 26 rows.
    int n = 0;
    for (const QString& v : values) list->ListItems().Add(QString(QChar('a' + n++))).SetSubItem(1, v);
  }
  // Concatenates the first-column texts from index 1 to Count; items are 1-based here.
  std::string Order() {
    std::string s;
    for (int i = 1; i <= list->ListItems().Count(); ++i) s += list->ListItems().Item(i).Text().toStdString();
    return s;
  }
  intptr_t Param(int index) { return list->ListItems().Item(index).Param(); }
  // Returns 0 when no row carries the name.
  intptr_t ParamOf(const char* name) {
    for (int i = 1; i <= list->ListItems().Count(); ++i)
      if (list->ListItems().Item(i).Text() == QLatin1String(name)) return Param(i);
    return 0;
  }
  std::unique_ptr<ListView> list;
};

// Each case clears the rows and switches the control sort off first, so one kind's state does not
// carry into the next. Example for lskDate: "kein Datum" reads as key 0, so ascending gives c,
// then b (1 Jan), d (15 Jun), a (31 Dec). For lskTime the keys are 60, 59, 30 and 3600, giving
// "cbad".
TEST_F(ListSortTest, KindsOrderTheirColumnAscendingAndDescending) {
  struct Case {
    int kind;
    std::initializer_list<QString> values;
    const char* ascending;
    const char* descending;
  } cases[] = {
      {lskSize, {"1.234 KB", "999 KB", "0 KB", "5.242.880 KB"}, "cbad", "dabc"},
      {lskDate, {"31-12-2004  23:59:59", "01-01-2004  00:00:00", "kein Datum", "15-06-2004  12:00:00"}, "cbda", "adbc"},
      {lskNumber, {"10", "9", "100", "-1"}, "dbac", "cabd"},
      {lskTime, {"1:00", "59", "0:0:30", "1:0:0"}, "cbad", "dabc"},
      {lskText, {"beta", "Alpha", "gamma", "ärger"}, "bdac", "cadb"},
      {lskText2, {"b", "A", "c", "a1"}, "bdac", "cadb"},
      {lskControl, {"beta", "Alpha", "gamma", "ärger"}, "bdac", "cadb"},
  };
  for (const Case& c : cases) {
    list->ListItems().Clear();
    list->SetSorted(false);
    Rows(c.values);
    SortListView(*list, 1, c.kind, 0);
    EXPECT_EQ(Order(), c.ascending) << "kind " << c.kind;
    SortListView(*list, 1, c.kind, 1);
    EXPECT_EQ(Order(), c.descending) << "kind " << c.kind;
    // Only the control's own sort stays switched on for rows added later.
    EXPECT_EQ(list->Sorted(), c.kind == lskControl);
    // SortKey and SortOrder keep the column and order of the last call, whatever the kind.
    EXPECT_EQ(list->SortKey(), 1);
    EXPECT_EQ(list->SortOrder(), 1);
  }
}

// Kinds 8 and -1 are outside the known ones. The call still returns true and stores the key and
// order, but it leaves the rows as they were. As the renaming checks, the control then no longer
// re-sorts on its own.
TEST_F(ListSortTest, UnknownKindLeavesRowsAndSwitchesTheControlSortOff) {
  Rows({"b", "a", "c"});
  SortListView(*list, 1, lskControl, 0);
  ASSERT_TRUE(list->Sorted());
  for (int kind : {8, -1}) {
    EXPECT_TRUE(SortListView(*list, 0, kind, 1));
    EXPECT_FALSE(list->Sorted());
    EXPECT_EQ(list->SortKey(), 0);
    EXPECT_EQ(list->SortOrder(), 1);
    EXPECT_EQ(Order(), "bac");
    list->ListItems().Item(1).SetText("z");  // would move if the control still sorted
    EXPECT_EQ(Order(), "zac");
    list->ListItems().Item(1).SetText("b");
  }
}

// Rows a and b hold texts that the text kinds treat as equal. CompareTexts must return 1 for both
// argument orders and both sort orders, so it never reports a tie.
TEST_F(ListSortTest, EqualTextsNeverCompareEqual) {
  Rows({"Gleich", "gleich", "anders"});
  for (int kind : {lskText, lskText2}) {
    SortListView(*list, 1, kind, 0);
    intptr_t p1 = ParamOf("a"), p2 = ParamOf("b");
    // CellTextByParam maps a row param back to the text of the sorted column, here column 1 of row
    // a.
    ASSERT_EQ(CellTextByParam(p1, list.get()), QStringLiteral("Gleich"));
    for (int order : {0, 1}) {
      EXPECT_EQ(CompareTexts(p1, p2, order), 1);
      EXPECT_EQ(CompareTexts(p2, p1, order), 1);
    }
  }
}

// Rows a and b share 127 'x' before their last letter; c and d share 126. Only the first 127
// characters take part, so CellTextByParam returns the cut text and d ("…a") sorts before c
// ("…b").
TEST_F(ListSortTest, CellsTakePartWithTheirFirst127Characters) {
  const QString head(127, QLatin1Char('x'));
  Rows({head + "b", head + "a", QString(126, QLatin1Char('x')) + "b", QString(126, QLatin1Char('x')) + "a"});
  SortListView(*list, 1, lskText, 0);
  intptr_t a = ParamOf("a"), b = ParamOf("b"), c = ParamOf("c"), d = ParamOf("d");
  EXPECT_EQ(CellTextByParam(a, list.get()), head);
  // Rows a and b differ only after character 127: equal (1 both ways); rows c and d differ inside.
  EXPECT_EQ(CompareTexts(a, b, 0), 1);
  EXPECT_EQ(CompareTexts(b, a, 0), 1);
  EXPECT_EQ(CompareTexts(d, c, 0), -1);
}

// Param 4711 belongs to no row, and a null list finds nothing. Both read as an empty string, which
// the size comparer takes as 0, below 1234.
TEST_F(ListSortTest, RowsThatCannotBeFoundReadAsEmpty) {
  Rows({"1.234 KB"});
  SortListView(*list, 1, lskSize, 0);
  EXPECT_EQ(CellTextByParam(4711, list.get()), QString());
  EXPECT_EQ(CellTextByParam(Param(1), nullptr), QString());
  EXPECT_EQ(CompareSizes(4711, Param(1), 0), -1);  // the missing row reads as 0
}

// The two folders exist on disk under the base path, which is how names are told apart as folders
// or files. Names compare without case: archiv comes before Bilder, and order 1 puts the folders
// first, ascending.
TEST_F(ListSortTest, NamesFoldersFirstRunsInReverse) {
  TestDir dir;
  dir.Folder("Bilder");
  dir.Folder("archiv");
  list->ListItems().Clear();
  for (const char* n : {"zeta.txt", "Bilder", "alpha.txt", "archiv"}) list->ListItems().Add(n);
  const std::string base = dir.Root() + "/";
  SortListView(*list, 0, lskName, 0, base);
  // Order 0: files (lower case) first, each group from Z to A.
  EXPECT_EQ(Order(), "zeta.txtalpha.txtBilderarchiv");
  SortListView(*list, 0, lskName, 1, base);
  EXPECT_EQ(Order(), "archivBilderalpha.txtzeta.txt");
  // Without a base folder every name is upper-cased: plain reverse order of names.
  SortListView(*list, 0, lskName, 0);
  EXPECT_EQ(Order(), "zeta.txtBilderarchivalpha.txt");
  // After a call without a base folder the sort context holds none, so an earlier base does not
  // carry over.
  EXPECT_FALSE(CurrentSortContext().baseFolder.has_value());
}

// Setting bit 0x1 and then turning full-row select off shows that only the full-row bit is
// cleared.
TEST_F(ListSortTest, SelectedCountAndFullRowSelect) {
  Rows({"1", "2", "3"});
  list->ListItems().Item(1).SetSelected(true);
  list->ListItems().Item(3).SetSelected(true);
  EXPECT_EQ(SelectedCount(*list), 2);
  EXPECT_TRUE(SetFullRowSelect(*list, true));
  EXPECT_EQ(list->ExtendedStyle() & platform::LVS_EX_FULLROWSELECT, platform::LVS_EX_FULLROWSELECT);
  EXPECT_TRUE(SetExtendedListStyle(*list, 0x1, true));
  EXPECT_TRUE(SetFullRowSelect(*list, false));
  EXPECT_EQ(list->ExtendedStyle(), 0x1u);
}

}  // namespace
