/*
 * Tests the list view widget through its row collection, column headers, search, sorting, hit
 * tests, mouse signals and image lists. Each test gets a fresh 600×300 list with two columns from
 * the fixture, fills rows with Fill, and reads column texts back with Texts. Rows are addressed
 * 1-based through ListItems, while FindItem, GetItemText and SetItem use 0-based row numbers.
 * Coordinates are in twips at the 15 per pixel that GuiTestApp sets, so every pixel position is
 * multiplied by 15 before it is compared.
 */
#include "platform/gui/ListView.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

#include "platform/gui/ImageList.h"
#include "tests/platform/gui/GuiTestApp.h"

namespace {

using platform::ListItem;
using platform::ListView;

class ListViewTest : public ::testing::Test {
 protected:
  // GuiTestApp runs first because a QApplication must exist before any widget is built.
  void SetUp() override {
    GuiTestApp();
    list = std::make_unique<ListView>();
    list->resize(600, 300);
    auto cols = list->ColumnHeaders();
    // 1500 twips is 100 pixels at 15 twips per pixel.
    cols.Add("Name", 1500);
    // A width of -1 gives the header's default section width, as the column test checks.
    cols.Add("Size", -1, platform::ColumnAlign::Right);
  }
  // Rows of (text, sub-item 1).
  void Fill(std::initializer_list<std::pair<const char*, const char*>> rows) {
    // The row is added first and its second cell is set afterwards, so a sorted list sees each row
    // before it has its key.
    for (auto& r : rows) list->ListItems().Add(QString::fromUtf8(r.first)).SetSubItem(1, QString::fromUtf8(r.second));
  }
  std::vector<std::string> Texts(int column = 0) {
    std::vector<std::string> out;
    // Rows are numbered from 1 up to Count, and SubItem(0) is the row's own text.
    for (int i = 1; i <= list->ListItems().Count(); ++i) out.push_back(list->ListItems().Item(i).SubItem(column).toStdString());
    return out;
  }
  std::unique_ptr<ListView> list;
};

TEST_F(ListViewTest, RowsHaveUniqueParametersAndAreFoundByThem) {
  Fill({{"a", "1"}, {"b", "2"}, {"c", "3"}});
  ListItem b = list->ListItems().Item(2);
  EXPECT_NE(b.Param(), list->ListItems().Item(1).Param());
  platform::ListFindRecord find{platform::LVFI_PARAM, b.Param()};
  // FindItem answers 0-based, so the second row is found at 1; a start of -1 searches from the
  // first row.
  EXPECT_EQ(list->FindItem(-1, find), 1);
  EXPECT_EQ(list->FindItem(1, find), -1);  // the search starts after the given row
  list->ListItems().Remove(1);
  // After the first row is removed, the search finds b at 0 and b's reference follows its row,
  // whose 1-based index is now 1.
  EXPECT_EQ(list->FindItem(-1, find), 0);
  EXPECT_EQ(b.Index(), 1);
  find.lParam = 9999;
  EXPECT_EQ(list->FindItem(-1, find), -1);
  // A removed row's reference names nothing; parameters are never reused.
  ListItem gone = list->ListItems().Item(1);
  list->ListItems().Clear();
  EXPECT_TRUE(gone.IsNothing());
  EXPECT_EQ(gone.Index(), 0);
  EXPECT_NE(list->ListItems().Add("d").Param(), gone.Param());
}

TEST_F(ListViewTest, TagKeepsBytesThatAreNotUtf8) {
  const std::string bytes = std::string("/tmp/a\xff\xfe", 8) + "b.txt";
  ListItem row = list->ListItems().Add("x");
  row.SetTag(bytes);
  EXPECT_EQ(row.Tag(), bytes);
}

// The buffer holds 128 characters: 127 are copied, the last slot gets the terminator, and the
// count of copied characters is returned.
TEST_F(ListViewTest, CellTextThroughBufferStopsAt127Characters) {
  const QString longText(300, QLatin1Char('x'));
  ListItem row = list->ListItems().Add("short");
  row.SetSubItem(1, longText + QStringLiteral("END"));
  QChar buffer[128];
  platform::ListItemRecord rec;
  rec.mask = platform::LVIF_TEXT;
  rec.pszText = buffer;
  rec.cchTextMax = 128;
  rec.iSubItem = 1;
  EXPECT_EQ(list->GetItemText(0, rec), 127);
  EXPECT_EQ(QString(buffer, 127), longText.left(127));
  EXPECT_TRUE(buffer[127].isNull());
  rec.iSubItem = 0;
  EXPECT_EQ(list->GetItemText(0, rec), 5);
  EXPECT_EQ(QString(buffer), QStringLiteral("short"));
  // Row 5 does not exist: nothing is counted and the buffer is left holding an empty string.
  EXPECT_EQ(list->GetItemText(5, rec), 0);  // no such row
  EXPECT_TRUE(buffer[0].isNull());
}

// The list has two columns, so sub-items 5 and -1 fall outside them; the row keeps its text and
// reads empty there.
TEST_F(ListViewTest, SubItemsOutsideTheColumnsAreRefused) {
  ListItem row = list->ListItems().Add("a");
  row.SetSubItem(5, "x");
  row.SetSubItem(-1, "y");
  EXPECT_EQ(row.SubItem(5), QString());
  EXPECT_EQ(row.Text(), QStringLiteral("a"));
}

TEST_F(ListViewTest, OwnSortOrdersByTheKeyColumnWithoutRegardToCase) {
  Fill({{"beta", "2"}, {"Alpha", "3"}, {"gamma", "1"}, {"alpha", "4"}});
  list->SetSortKey(0);
  list->SetSortOrder(platform::lvwAscending);
  list->SetSorted(true);
  // "Alpha" and "alpha" compare equal without regard to case, so they stay in the order they were
  // added.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Alpha", "alpha", "beta", "gamma"}));  // equal keys keep their order
  list->SetSortOrder(platform::lvwDescending);
  // Descending reverses the keys but not equal ones: "Alpha" still comes before "alpha".
  EXPECT_EQ(Texts(), (std::vector<std::string>{"gamma", "beta", "Alpha", "alpha"}));
  list->SetSortKey(1);
  // Changing the key re-sorts at once, still descending, by the second column's texts.
  EXPECT_EQ(Texts(1), (std::vector<std::string>{"4", "3", "2", "1"}));
}

// Sorting is turned on before any row exists, so each row moves into place when its key cell is
// set by Fill.
TEST_F(ListViewTest, RowsAddedWhileSortedGoToTheirPlace) {
  list->SetSortKey(1);
  list->SetSorted(true);
  Fill({{"c", "30"}, {"a", "10"}, {"b", "20"}});
  // The key cell is set after the row was added: the row moves when it gets its key.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"a", "b", "c"}));
  list->SetSorted(false);
  // With sorting off, the new row is appended at the end although its key "00" would sort first.
  Fill({{"z", "00"}});
  EXPECT_EQ(Texts().back(), "z");
}

TEST_F(ListViewTest, SortWithCompareFunctionReadsRowsThroughTheList) {
  Fill({{"3", ""}, {"1", ""}, {"2", ""}});
  // A static pointer, because the comparator must be a plain function pointer (made by unary +)
  // and so cannot capture.
  static ListView* s_list;
  s_list = list.get();
  auto byNumber = +[](intptr_t a, intptr_t b, intptr_t order) {
    auto text = [](intptr_t p) {
      platform::ListFindRecord f{platform::LVFI_PARAM, p};
      // The comparator gets row parameters, not rows: it finds each row's 0-based index by
      // parameter and adds 1 for Item.
      return s_list->ListItems().Item(s_list->FindItem(-1, f) + 1).Text().toInt();
    };
    int c = text(a) - text(b);
    // SortItems passes its last argument on as order; 1 reverses the comparison here.
    return order == 1 ? -c : c;
  };
  // Item(3) holds "2"; after sorting it is Item(2), and its selection must go with it.
  list->ListItems().Item(3).SetSelected(true);  // "2"
  EXPECT_TRUE(list->SortItems(byNumber, 0));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_TRUE(list->ListItems().Item(2).Selected());  // the selection moves with its row
  EXPECT_EQ(list->GetSelectedCount(), 1);
  EXPECT_TRUE(list->SortItems(byNumber, 1));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"3", "2", "1"}));
}

TEST_F(ListViewTest, ContradictoryCompareFunctionStillGivesEveryRowOnce) {
  // One hundred rows give a comparator that is never consistent enough room to lose or repeat a
  // row.
  for (int i = 0; i < 100; ++i) list->ListItems().Add(QString::number(i));
  auto alwaysGreater = +[](intptr_t, intptr_t, intptr_t) { return 1; };
  EXPECT_TRUE(list->SortItems(alwaysGreater, 0));
  std::vector<std::string> t = Texts();
  // Both lists are sorted as strings so only the set of rows is compared, not their order.
  std::sort(t.begin(), t.end());
  std::vector<std::string> expected;
  for (int i = 0; i < 100; ++i) expected.push_back(std::to_string(i));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(t, expected);
}

TEST_F(ListViewTest, ColumnsKeepCaptionsAlignmentAndTwipWidths) {
  auto cols = list->ColumnHeaders();
  ASSERT_EQ(cols.Count(), 2);
  EXPECT_EQ(cols.Item(1).Text(), QStringLiteral("Name"));
  EXPECT_DOUBLE_EQ(cols.Item(1).Width(), 1500);  // 100 px at 15 twips per pixel
  EXPECT_EQ(cols.Item(2).Alignment(), platform::ColumnAlign::Right);
  EXPECT_DOUBLE_EQ(cols.Item(2).Width(), list->header()->defaultSectionSize() * 15.0);
  // Only two columns exist, so the third reads as nothing.
  EXPECT_TRUE(cols.Item(3).IsNothing());
}

TEST_F(ListViewTest, HitTestFindsRowsAndHonoursFullRowSelect) {
  Fill({{"a", "1"}, {"b", "2"}});
  list->show();
  // Row 1 ("b") in column 0 and in column 1.
  QRect r0 = list->visualRect(list->model()->index(1, 0));
  QRect r1 = list->visualRect(list->model()->index(1, 1));
  auto twips = [&](QPoint viewportPoint) {
    // visualRect is in viewport coordinates; HitTest takes widget coordinates in twips.
    QPoint w = list->viewport()->mapTo(list.get(), viewportPoint);
    return std::make_pair(w.x() * 15.0, w.y() * 15.0);
  };
  auto [x0, y0] = twips(r0.center());
  EXPECT_EQ(list->HitTest(x0, y0).Text(), QStringLiteral("b"));
  auto [x1, y1] = twips(r1.center());
  EXPECT_TRUE(list->HitTest(x1, y1).IsNothing());  // second column without full-row select
  list->SetExtendedStyle(0, platform::LVS_EX_FULLROWSELECT);
  EXPECT_EQ(list->HitTest(x1, y1).Text(), QStringLiteral("b"));
  // Two pixels above the viewport's bottom lies below both rows in a 300 pixel tall list.
  auto [xb, yb] = twips(QPoint(r0.center().x(), list->viewport()->height() - 2));
  EXPECT_TRUE(list->HitTest(xb, yb).IsNothing());  // empty space below the rows
}

// Button codes are 1 for the left and 2 for the right button; positions come in twips.
TEST_F(ListViewTest, MouseEventsComeInTwipsInTheirOrder) {
  Fill({{"a", "1"}, {"b", "2"}});
  list->SetExtendedStyle(0, platform::LVS_EX_FULLROWSELECT);
  list->show();
  std::vector<std::string> order;
  double downX = -1, downY = -1;
  QObject::connect(list.get(), &ListView::MouseDown, [&](int button, int, double x, double y) {
    order.push_back("down" + std::to_string(button));
    downX = x, downY = y;
  });
  QObject::connect(list.get(), &ListView::ItemClick, [&](ListItem item) { order.push_back("item:" + item.Text().toStdString()); });
  QObject::connect(list.get(), &ListView::MouseUp, [&](int button, int, double, double) { order.push_back("up" + std::to_string(button)); });
  QObject::connect(list.get(), &ListView::DblClick, [&] { order.push_back("dbl"); });
  // The click lands in column 1, which counts as the row only because full-row select was set
  // above.
  QPoint p = list->visualRect(list->model()->index(0, 1)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p);
  EXPECT_EQ(order, (std::vector<std::string>{"down1", "item:a", "up1"}));
  QPoint w = list->viewport()->mapTo(list.get(), p);
  EXPECT_DOUBLE_EQ(downX, w.x() * 15.0);
  EXPECT_DOUBLE_EQ(downY, w.y() * 15.0);
  EXPECT_TRUE(list->ListItems().Item(1).Selected());
  order.clear();
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, p);
  // A double click raises more than one signal; only the last one, DblClick, is checked.
  EXPECT_EQ(order.back(), "dbl");
  order.clear();
  QTest::mouseClick(list->viewport(), Qt::RightButton, {}, list->visualRect(list->model()->index(1, 0)).center());
  EXPECT_EQ(order, (std::vector<std::string>{"down2", "up2"}));  // no ItemClick for the right button
  EXPECT_TRUE(list->ListItems().Item(2).Selected());             // but the press selects the row
}

TEST_F(ListViewTest, ImageListsAreSetThroughTheEventPathAndCanBeSwallowed) {
  platform::ImageList small(QSize(16, 16)), other(QSize(16, 16));
  // SetImageList returns the list that was set before, 0 when there was none.
  EXPECT_EQ(list->SetImageList(platform::LVSIL_SMALL, small.Handle()), 0);
  EXPECT_EQ(list->SetImageList(platform::LVSIL_SMALL, other.Handle()), small.Handle());  // the previous list
  // A handle that names no image list is refused with 0 and leaves the current list.
  EXPECT_EQ(list->SetImageList(platform::LVSIL_SMALL, 12345), 0);  // not an image list: nothing changes
  EXPECT_EQ(list->SmallIcons(), &other);

  // The filter swallows every event that carries a window message; SetImageList then changes
  // nothing, as it works through such an event.
  struct Swallow : QObject {
    bool eventFilter(QObject*, QEvent* e) override { return platform::WindowMessage::From(e) != nullptr; }
  } swallow;
  list->installEventFilter(&swallow);
  EXPECT_EQ(list->SetImageList(platform::LVSIL_SMALL, 0), 0);
  EXPECT_EQ(list->SmallIcons(), &other);
  list->removeEventFilter(&swallow);
  // SetSmallIcons sets the list directly, without a window message.
  list->SetSmallIcons(nullptr);
  EXPECT_EQ(list->SmallIcons(), nullptr);
}

TEST_F(ListViewTest, RowIconAndOverlayComeFromTheSmallList) {
  platform::ImageList small(QSize(16, 16));
  QPixmap red(16, 16), blue(16, 16);
  red.fill(Qt::red);
  blue.fill(Qt::blue);
  small.Add(QIcon(red));
  // The red image is index 0, the blue emblem index 1, registered as overlay 2.
  int emblem = small.Add(QIcon(blue));
  small.SetOverlayImage(emblem, 2);
  list->SetSmallIcons(&small);
  ListItem row = list->ListItems().Add("a");
  platform::ListItemRecord rec;
  rec.mask = platform::LVIF_IMAGE | platform::LVIF_STATE;
  rec.iItem = 0;
  rec.iImage = 0;
  rec.state = 0x200;
  rec.stateMask = platform::LVIS_OVERLAYMASK;
  // Row 0 gets image 0 and an overlay through its state bits; the decoration combines them.
  EXPECT_TRUE(list->SetItem(rec));
  QImage img = list->model()->index(0, 0).data(Qt::DecorationRole).value<QPixmap>().toImage();
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(img.pixelColor(0, 15), QColor(Qt::blue));   // the overlay sits in the lower left corner
  EXPECT_EQ(img.pixelColor(15, 0), QColor(Qt::red));
  // Row 7 does not exist, so SetItem fails; row keeps image 0.
  rec.iItem = 7;
  EXPECT_FALSE(list->SetItem(rec));
  EXPECT_EQ(row.SmallIcon(), 0);
}

// A row is one line high whatever its cells hold; with uniform row heights the first row's height
// would be every row's.
TEST_F(ListViewTest, RowsAreOneLineHighWhateverTheirCellsHold) {
  // The list is shown first so visualRect has real geometry.
  list->show();
  Fill({{"eins", "1"}});
  const int oneLine = list->visualRect(list->model()->index(0, 0)).height();
  ASSERT_GT(oneLine, 0);
  // Texts with line feeds, a Unicode line separator and multi-byte UTF-8 characters.
  for (const char* text : {"zwei\nzeilen", "drei\nganze\nzeilen", "trenner\u2028zeile", "gro\xC3\x9F \xF0\x9F\x93\x81"}) {
    SCOPED_TRACE(text);
    list->ListItems().Clear();
    Fill({{text, "1"}, {"danach", "2"}});
    EXPECT_EQ(list->visualRect(list->model()->index(0, 0)).height(), oneLine);
    // The following row, in its second column, must also be one line high, not the height of the
    // row before it.
    EXPECT_EQ(list->visualRect(list->model()->index(1, 1)).height(), oneLine);
  }
}

}  // namespace
