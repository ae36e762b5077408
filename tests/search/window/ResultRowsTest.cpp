// The rows of the result list as the window shows them: names on one line, the paths that "S"
// and Ctrl+C copy and that a drag carries, and the arrow of the sorted column.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QMimeData>
#include <QTest>
#include <memory>
#include <set>

#include "tests/search/window/WindowFixture.h"

namespace {

class ResultRowsTest : public WindowFixture {
 protected:
  int RowHeight(int row) {
    platform::ListView* list = Window().lvErg();
    return list->visualRect(list->model()->index(row, 0)).height();
  }
  void ClickHeader(int index) {
    platform::ListView* list = Window().lvErg();
    emit list->ColumnClick(list->ColumnHeaders().Item(index));
  }
  TestDir m_tree;
};

// A name with a line break is shown on one line with a mark for each break, and every row stays
// one line high, also when that row is on top; the row's path is the name as it is. "S" copies each
// path on one line ending with LF, a path with a line break quoted as ls quotes it.
TEST_F(ResultRowsTest, ANameWithALineBreakIsShownOnOneLine) {
  const std::string root = m_tree.Folder("z");
  m_tree.File("z/b.txt", "x");
  Search("*.txt", root);
  ASSERT_EQ(Rows().size(), 1u);
  const int oneLine = RowHeight(0);

  const std::string twoLines = m_tree.File("z/ab\nzeilen.txt", "x");
  const std::string carriage = m_tree.File("z/c\r\nd.txt", "x");
  Search("*.txt", root);
  ClickHeader(1);  // by name: the broken name on top
  F_SONDRL& w = Window();
  auto items = w.lvErg()->ListItems();
  ASSERT_EQ(items.Count(), 3);
  EXPECT_EQ(items.Item(1).Tag(), twoLines);
  EXPECT_EQ(items.Item(1).Text(), QString::fromUtf8("ab⏎zeilen.txt"));
  EXPECT_EQ(items.Item(3).Tag(), carriage);
  EXPECT_EQ(items.Item(3).Text(), QString::fromUtf8("c⏎⏎d.txt"));
  for (int row = 0; row < items.Count(); ++row) EXPECT_EQ(RowHeight(row), oneLine) << row;

  MessageRecorder messages;
  QTest::mouseClick(w.cmdS(), Qt::LeftButton);
  const std::string twoLinesQuoted = "$'" + root + "/ab\\nzeilen.txt'";
  const std::string carriageQuoted = "$'" + root + "/c\\r\\nd.txt'";
  EXPECT_EQ(QFile::encodeName(QApplication::clipboard()->text()).toStdString(),
            twoLinesQuoted + "\n" + items.Item(2).Tag() + "\n" + carriageQuoted + "\n");
  EXPECT_EQ(messages.Messages().size(), 1u);

  // Ctrl+C copies the selected rows alike.
  w.lvErg()->selectAll();
  QTest::keyClick(w.lvErg(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QFile::encodeName(QApplication::clipboard()->text()).toStdString(),
            twoLinesQuoted + "\n" + items.Item(2).Tag() + "\n" + carriageQuoted);
}

// Rows dragged out of the list carry their files, as a file manager's do: a uri list with each
// path's exact bytes percent-encoded (a line break, a byte that is not UTF-8), and the plain text
// of the paths, one a line, a path with a line break quoted.
TEST_F(ResultRowsTest, DraggedRowsCarryTheirFiles) {
  const std::string root = m_tree.Folder("z");
  const std::string twoLines = m_tree.File("z/ab\nzeilen.txt", "x");
  const std::string latin1 = m_tree.File("z/\xE4rger 100%.txt", "x");
  m_tree.File("z/nicht.txt", "x");
  Search("*.txt", root);
  platform::ListView* list = Window().lvErg();
  ASSERT_EQ(Rows().size(), 3u);
  EXPECT_TRUE(list->dragEnabled());
  list->clearSelection();
  auto items = list->ListItems();
  for (int i = 1; i <= items.Count(); ++i)
    if (items.Item(i).Tag() != root + "/nicht.txt") items.Item(i).SetSelected(true);
  const QModelIndexList selected = list->selectionModel()->selectedIndexes();
  ASSERT_FALSE(selected.isEmpty());
  for (const QModelIndex& index : selected) EXPECT_TRUE(list->model()->flags(index) & Qt::ItemIsDragEnabled);
  std::unique_ptr<QMimeData> data(list->model()->mimeData(selected));
  ASSERT_TRUE(data);

  std::vector<std::string> dragged;
  for (const QByteArray& uri : data->data(QStringLiteral("text/uri-list")).split('\n')) {
    if (uri.isEmpty()) continue;
    ASSERT_TRUE(uri.startsWith("file://") && uri.endsWith("\r")) << uri.toStdString();
    EXPECT_FALSE(uri.contains('\n') || uri.contains(' ')) << uri.toStdString();
    dragged.push_back(QByteArray::fromPercentEncoding(uri.mid(7).chopped(1)).toStdString());
  }
  std::vector<std::string> inListOrder;
  for (int i = 1; i <= items.Count(); ++i)
    if (items.Item(i).Selected()) inListOrder.push_back(items.Item(i).Tag());
  EXPECT_EQ(dragged, inListOrder);
  EXPECT_EQ(std::set<std::string>(dragged.begin(), dragged.end()), (std::set<std::string>{twoLines, latin1}));

  const QStringList lines = data->text().split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines.contains(QString::fromStdString("$'" + root + "/ab\\nzeilen.txt'")));
}

// The header of the sorted column shows an arrow in the sort's direction. The arrow stays for a
// new run when the list keeps its rows sorted (by their text), and goes when the rows come in
// walk order (after a sort by size or time).
TEST_F(ResultRowsTest, TheSortedColumnShowsAnArrowInItsDirection) {
  const std::string root = m_tree.Folder("s");
  m_tree.File("s/a.txt", "1");
  m_tree.File("s/b.txt", "22");
  Search("*.txt", root);
  QHeaderView* header = Window().lvErg()->header();
  EXPECT_FALSE(header->isSortIndicatorShown());
  struct Click {
    int header;  // 1-based
    Qt::SortOrder order;
  } clicks[] = {
      {3, Qt::AscendingOrder},  {3, Qt::DescendingOrder}, {1, Qt::AscendingOrder},
      {5, Qt::AscendingOrder},  {1, Qt::DescendingOrder}, {4, Qt::AscendingOrder},
  };
  for (const Click& c : clicks) {
    ClickHeader(c.header);
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), c.header - 1);
    EXPECT_EQ(header->sortIndicatorOrder(), c.order) << c.header;
  }
  Search("*.txt", root);
  EXPECT_TRUE(header->isSortIndicatorShown()) << "sorted by type, a column of text";
  EXPECT_EQ(header->sortIndicatorSection(), 3);
  ClickHeader(3);
  Search("*.txt", root);
  EXPECT_FALSE(header->isSortIndicatorShown()) << "the size sort is not kept for new rows";
}

}  // namespace
