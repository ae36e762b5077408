// The keyboard in the window: the context menu, Enter and Ctrl+C in the result list, and Esc that
// stops a run wherever the focus is.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QTest>

#include "dirreader/CBApiDir.h"
#include "platform/gui/Shell.h"
#include "tests/common/UrlCatcher.h"
#include "tests/search/window/WindowFixture.h"

namespace {

class KeysTest : public WindowFixture {
 protected:
  // a.txt and b.txt in one folder, c.txt in another; every row selected, the second one focused.
  platform::ListView* ListOfThreeRows() {
    const std::string root = m_tree.Folder("k");
    m_tree.File("k/one/a.txt", "x");
    m_tree.File("k/one/b.txt", "x");
    m_tree.File("k/two/c.txt", "x");
    Search("*.txt", root);
    platform::ListView* list = Window().lvErg();
    list->setFocus();
    SelectOnly(Rows());
    Focus(2);
    return list;
  }
  void SelectOnly(const std::vector<std::string>& paths) {
    auto items = Window().lvErg()->ListItems();
    for (int i = 1; i <= items.Count(); ++i)
      items.Item(i).SetSelected(std::find(paths.begin(), paths.end(), items.Item(i).Tag()) != paths.end());
  }
  // The row with the keyboard focus (1-based; 0: none), the selection left as it is.
  void Focus(int row) {
    platform::ListView* list = Window().lvErg();
    list->selectionModel()->setCurrentIndex(row > 0 ? list->model()->index(row - 1, 0) : QModelIndex(),
                                            QItemSelectionModel::NoUpdate);
  }
  std::vector<std::string> SelectedRows() {
    std::vector<std::string> selected;
    auto items = Window().lvErg()->ListItems();
    for (int i = 1; i <= items.Count(); ++i)
      if (items.Item(i).Selected()) selected.push_back(items.Item(i).Tag());
    return selected;
  }
  static std::string Clipboard() { return QFile::encodeName(QApplication::clipboard()->text()).toStdString(); }

  TestDir m_tree;
};

// The Menu key and Shift+F10 show the menu a right click shows, for the selected rows, beside the
// focused row.
TEST_F(KeysTest, MenuKeyAndShiftF10OpenTheContextMenuOfTheSelectedRows) {
  platform::ListView* list = ListOfThreeRows();
  const std::vector<std::string> rows = Rows();
  struct Case {
    const char* keys;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool shows;
  } cases[] = {
      {"Menu", Qt::Key_Menu, Qt::NoModifier, true},
      {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier, true},
      {"F10", Qt::Key_F10, Qt::NoModifier, false},
      {"Ctrl+F10", Qt::Key_F10, Qt::ControlModifier, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    SelectOnly(rows);
    int shown = 0;
    QPoint at;
    platform::SetPopupChooser([&](QMenu* menu, QPoint screen) {
      ++shown;
      at = screen;
      EXPECT_FALSE(menu->actions().isEmpty());
      return 0;
    });
    QTest::keyClick(list, c.key, c.modifiers);
    platform::SetPopupChooser(nullptr);
    EXPECT_EQ(shown, c.shows ? 1 : 0);
    if (!c.shows) continue;
    // The menu covers the first selected row's folder, as after a right click.
    const std::string firstFolder = rows.front().substr(0, rows.front().rfind('/') + 1);
    const std::vector<std::string> selected = SelectedRows();
    for (const std::string& row : rows)
      EXPECT_EQ(std::count(selected.begin(), selected.end(), row), row.rfind(firstFolder, 0) == 0 ? 1 : 0) << row;
    const QRect focused = list->visualRect(list->model()->index(1, 0)).translated(list->viewport()->pos());
    EXPECT_TRUE(focused.adjusted(0, 0, 0, 1).contains(list->mapFromGlobal(at)))
        << list->mapFromGlobal(at).x() << "," << list->mapFromGlobal(at).y();
  }
  // Nothing selected: no menu, as for a right click.
  SelectOnly({});
  int shown = 0;
  platform::SetPopupChooser([&](QMenu*, QPoint) { return ++shown, 0; });
  QTest::keyClick(list, Qt::Key_Menu);
  platform::SetPopupChooser(nullptr);
  EXPECT_EQ(shown, 0);
}

// Enter opens the focused row with its program, as a double click opens the row under the pointer.
TEST_F(KeysTest, EnterOpensTheFocusedRow) {
  platform::ListView* list = ListOfThreeRows();
  UrlCatcher catcher;
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    Focus(3);
    QTest::keyClick(list, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    ASSERT_EQ(catcher.urls.size(), 1u);
    EXPECT_EQ(QFile::encodeName(catcher.urls[0].toLocalFile()).toStdString(), Rows()[2]);
    catcher.urls.clear();
  }
  Focus(0);
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_TRUE(catcher.urls.empty()) << "no row has the focus";
}

// Ctrl+C copies the selected rows' paths, all of them, exactly as "Pfad kopieren" puts the rows of
// one folder there; the focused row's cell (Qt's own copy) is not what it copies.
TEST_F(KeysTest, CtrlCCopiesTheSelectedPathsAsPfadKopieren) {
  platform::ListView* list = ListOfThreeRows();
  const std::vector<std::string> rows = Rows();
  std::vector<std::string> oneFolder;
  for (const std::string& row : rows)
    if (row.find("/one/") != std::string::npos) oneFolder.push_back(row);
  ASSERT_EQ(oneFolder.size(), 2u);

  SelectOnly(oneFolder);
  platform::SetPopupChooser([](QMenu* menu, QPoint) {
    for (QAction* action : menu->actions())
      if (action->text() == "Pfad kopieren") return action->data().toInt();
    return 0;
  });
  QApplication::clipboard()->clear();
  Window().ShowSelectionMenu(100, 100);
  platform::SetPopupChooser(nullptr);
  const std::string fromMenu = Clipboard();
  EXPECT_EQ(fromMenu, oneFolder[0] + "\n" + oneFolder[1]);

  QApplication::clipboard()->clear();
  QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Clipboard(), fromMenu);

  // Rows of two folders: every selected row, in list order, and the selection stays.
  SelectOnly(rows);
  QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Clipboard(), rows[0] + "\n" + rows[1] + "\n" + rows[2]);
  EXPECT_EQ(SelectedRows(), rows);

  // Nothing selected: the clipboard keeps what it had.
  SelectOnly({});
  QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Clipboard(), rows[0] + "\n" + rows[1] + "\n" + rows[2]);
}

class EscTest : public WindowFixture {
 protected:
  // 40 folders of 5 files: a run that yields 40 times.
  std::string Tree() {
    const std::string root = m_tree.Folder("esc");
    for (int d = 0; d < 40; ++d)
      for (const char* f : {"f1", "f2", "f3", "f4", "f5"}) m_tree.File("esc/d" + std::to_string(d) + "/" + f);
    return root;
  }
  static constexpr size_t kAllRows = 240;  // files and folders
  TestDir m_tree;
};

// Esc stops a run as "Anhalten" does, whichever control has the focus.
TEST_F(EscTest, EscStopsARunWhereverTheFocusIs) {
  const std::string root = Tree();
  F_SONDRL& w = Window();
  struct Case {
    const char* focus;
    QWidget* widget;
  } cases[] = {
      {"result list", w.lvErg()},
      {"name line", Editor(w.txtFnam())},
      {"folder line", Editor(w.txtpat())},
      {"text history", Editor(w.txtsfor())},
      {"check box", w.chkSubDir()},
      {"option button", w.optA(2)},
      {"Anhalten", w.cmdStop()},
      {"the window itself", &w},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.focus);
    w.optA(0)->setChecked(true);
    size_t rowsAtEsc = 0;
    DuringWalk(
        [&] {
          rowsAtEsc = Rows().size();
          QTest::keyClick(c.widget, Qt::Key_Escape);
        },
        [&] { return Rows().size() >= 7; });
    Search("*", root);
    EXPECT_TRUE(w.AD().Cancel());
    EXPECT_EQ(Rows().size(), rowsAtEsc) << "no row after Esc";
    EXPECT_LT(Rows().size(), kAllRows);
    EXPECT_EQ(Status(), std::to_string(Rows().size()) + " Dateien gefunden");
  }
  // Between runs Esc does nothing.
  QTest::keyClick(w.lvErg(), Qt::Key_Escape);
  EXPECT_EQ(Status(), std::to_string(Rows().size()) + " Dateien gefunden");
}

// A line input raises its own key events for Esc first: a host that takes the key there keeps the
// run going; otherwise the run stops after them.
TEST_F(EscTest, ALineInputRaisesItsKeyEventsForEscFirst) {
  const std::string root = Tree();
  F_SONDRL& w = Window();
  for (bool taken : {false, true}) {
    SCOPED_TRACE(taken ? "the host takes Esc" : "the host leaves Esc");
    int seen = 0;
    bool runningWhenSeen = false;
    auto connection = QObject::connect(w.txtFnam(), &CBLineIn::KeyPress, [&](short& KeyAscii) {
      if (KeyAscii != 27) return;
      ++seen;
      runningWhenSeen = !w.AD().Cancel();
      if (taken) KeyAscii = 0;
    });
    DuringWalk([&] { QTest::keyClick(Editor(w.txtFnam()), Qt::Key_Escape); },
               [&] { return Rows().size() >= 7; });
    Search("*", root);
    QObject::disconnect(connection);
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(runningWhenSeen);
    EXPECT_EQ(w.AD().Cancel(), !taken);
    EXPECT_EQ(Rows().size() == kAllRows, taken);
  }
}

// An open history list takes Esc for itself: it closes, the run goes on.
TEST_F(EscTest, AnOpenHistoryListTakesEsc) {
  const std::string root = Tree();
  F_SONDRL& w = Window();
  w.txtsfor()->AddItem("Rechnung");
  QComboBox* combo = w.txtsfor()->ComboControl();
  ASSERT_NE(combo, nullptr);
  bool wasOpen = false, closed = false;
  DuringWalk(
      [&] {
        combo->showPopup();
        wasOpen = combo->view()->isVisible();
        QTest::keyClick(combo->view(), Qt::Key_Escape);
        closed = !combo->view()->isVisible();
      },
      [&] { return Rows().size() >= 7; });
  Search("*", root);
  EXPECT_TRUE(wasOpen);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(w.AD().Cancel());
  EXPECT_EQ(Rows().size(), kAllRows);
}

}  // namespace
