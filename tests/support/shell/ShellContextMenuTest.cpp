/*
 * Tests showing a shell context menu for files. ShowShellContextMenu takes the owner, the
 * ListView, paths and a position in twips; ShowContextMenuFor takes a ShellFolder with its child
 * item lists. SetPopupChooser replaces the interactive popup with a callback that gets the QMenu
 * and screen point and returns the chosen identifier, 0 for none; TearDown removes it. While the
 * menu is up the owner is hooked ("OldWndProc" set) so menu messages can reach the menu object,
 * and it is unhooked afterwards. FakeMenu and FakeFolder record queries, invocations and forwarded
 * messages.
 */
#include "support/shell/ShellContextMenu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include "platform/gui/ListView.h"
#include "platform/gui/WindowMessage.h"
#include "support/subclass/Subclass.h"
#include "tests/common/TestDir.h"
#include "tests/common/UrlCatcher.h"
#include "tests/platform/gui/GuiTestApp.h"

namespace {

using namespace platform;

// A menu object with twenty commands that records what it is asked.
class FakeMenu : public ContextMenu2 {
 public:
  // m_second decides whether QueryContextMenu2 offers the second interface.
  explicit FakeMenu(bool second) : m_second(second) {}
  // Adds entries "0" to "19" with identifiers first to first+19 and reports 20 entries added.
  int32_t QueryContextMenu(QMenu* menu, unsigned, unsigned first, unsigned, unsigned flags) override {
    queryFlags = flags;
    for (unsigned i = 0; i < 20; ++i) menu->addAction(QString::number(i))->setData(static_cast<int>(first + i));
    return 20;
  }
  // Records the verb that was asked for and checks the size and show fields of the request.
  int32_t InvokeCommand(const InvokeCommandInfo& info) override {
    invoked.push_back(info.lpVerb);
    EXPECT_EQ(info.cbSize, 36u);
    EXPECT_EQ(info.nShow, 1);
    return S_OK;
  }
  ContextMenu2* QueryContextMenu2() override { return m_second ? this : nullptr; }
  int32_t HandleMenuMsg(uint32_t msg, uintptr_t, intptr_t) override {
    handled.push_back(msg);
    return S_OK;
  }
  std::vector<intptr_t> invoked;
  std::vector<uint32_t> handled;
  unsigned queryFlags = 0;

 private:
  bool m_second;
};

class FakeFolder : public ShellFolder {
 public:
  explicit FakeFolder(FakeMenu* menu) : m_menu(menu) {}
  int32_t ParseDisplayName(QWidget*, const std::string&, uint8_t**) override { return E_FAIL; }
  int32_t BindToObject(const uint8_t*, std::unique_ptr<ShellFolder>*) override { return E_FAIL; }
  // Without a menu the folder fails, so ShowContextMenuFor must return false.
  int32_t GetUIObjectOf(QWidget*, unsigned, uint8_t* const*, std::unique_ptr<ContextMenu>* menu) override {
    if (!m_menu) return E_FAIL;
    // Hands out a forwarding object so that the test keeps the recorder.
    struct Forward : ContextMenu2 {
      FakeMenu* f;
      explicit Forward(FakeMenu* m) : f(m) {}
      int32_t QueryContextMenu(QMenu* m, unsigned i, unsigned a, unsigned b, unsigned c) override {
        return f->QueryContextMenu(m, i, a, b, c);
      }
      int32_t InvokeCommand(const InvokeCommandInfo& info) override { return f->InvokeCommand(info); }
      // Offers itself as the second interface only when the recorder does, so ActiveContextMenu2
      // follows FakeMenu's flag.
      ContextMenu2* QueryContextMenu2() override { return f->QueryContextMenu2() ? this : nullptr; }
      int32_t HandleMenuMsg(uint32_t m, uintptr_t w, intptr_t l) override { return f->HandleMenuMsg(m, w, l); }
    };
    *menu = std::make_unique<Forward>(m_menu);
    return S_OK;
  }
  std::string Path() const override { return "/"; }

 private:
  FakeMenu* m_menu;
};

class ShellContextMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    GuiTestApp();
    owner = std::make_unique<QWidget>();
    list = new ListView(owner.get());
    owner->resize(400, 300);
    list->setGeometry(10, 10, 380, 280);
    // The owner is shown so that mapToGlobal and the popup work with real screen positions.
    owner->show();
  }
  void TearDown() override { SetPopupChooser(nullptr); }
  // Chooses the entry with a text (0: Escape); records the menus shown.
  void Choose(const QString& text) {
    SetPopupChooser([this, text](QMenu* menu, QPoint at) {
      shown.push_back(menu->actions().size());
      points.push_back(at);
      // Read while the menu is up, so tests can tell the hook is in place only during the menu.
      hookedWhileShown = owner->property("OldWndProc").isValid();
      for (QAction* a : menu->actions())
        if (a->text() == text) return a->data().toInt();
      return 0;
    });
  }
  std::unique_ptr<QWidget> owner;
  ListView* list;
  TestDir dir;
  std::vector<qsizetype> shown;
  std::vector<QPoint> points;
  bool hookedWhileShown = false;
};

// Three files of one folder share a single menu, and "Pfad kopieren" puts all three paths, joined
// by newlines, on the clipboard. The result 3 is the number of paths passed.
TEST_F(ShellContextMenuTest, OneMenuActsOnAllFilesOfTheFolder) {
  std::vector<std::string> paths = {dir.File("daten/a.txt"), dir.File("daten/b.txt"), dir.File("daten/c.txt")};
  Choose(QStringLiteral("Pfad kopieren"));
  EXPECT_EQ(ShowShellContextMenu(owner.get(), list, paths, 1500, 300), 3);
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_TRUE(hookedWhileShown);
  EXPECT_FALSE(owner->property("OldWndProc").isValid());  // unhooked when the menu closed
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), paths[0] + "\n" + paths[1] + "\n" + paths[2]);
  // (1500, 300) twips at 15 twips per pixel: the list's client pixel (100, 20) on the screen.
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0], list->mapToGlobal(QPoint(100, 20)));
}

// Choosing "16" (identifier 17, so the first identifier is 1) invokes verb 16. Escape makes the
// chooser return 0, so nothing is invoked and the call returns false. The query flags must be
// CMF_EXPLORE. ActiveContextMenu2 is set during the popup only when the menu offers the second
// interface.
TEST_F(ShellContextMenuTest, ChosenIdentifierIsInvokedAsItsOffset) {
  struct Case {
    const char* choice;
    bool second;
    std::vector<intptr_t> invoked;
    bool result;
  } cases[] = {
      {"16", true, {16}, true},   // the entry with identifier 17
      {"0", false, {0}, true},    // without the second interface the menu still works
      {"", true, {}, false},      // Escape
  };
  for (const Case& c : cases) {
    FakeMenu menu(c.second);
    FakeFolder folder(&menu);
    uint8_t empty[2] = {0, 0};
    uint8_t* children[] = {empty};
    ContextMenu2* active = nullptr;
    SetPopupChooser([&](QMenu* m, QPoint) {
      active = ActiveContextMenu2();
      for (QAction* a : m->actions())
        if (a->text() == QLatin1String(c.choice)) return a->data().toInt();
      return 0;
    });
    EXPECT_EQ(ShowContextMenuFor(owner.get(), &folder, 1, children, QPoint(5, 5)), c.result) << c.choice;
    EXPECT_EQ(menu.invoked, c.invoked) << c.choice;
    EXPECT_EQ(menu.queryFlags, CMF_EXPLORE);
    EXPECT_EQ(active != nullptr, c.second);
    // After each call the active second interface is cleared again.
    EXPECT_EQ(ActiveContextMenu2(), nullptr);
  }
  FakeFolder none(nullptr);
  uint8_t* children[] = {nullptr};
  EXPECT_FALSE(ShowContextMenuFor(owner.get(), &none, 1, children, QPoint()));
}

// The owner is hooked with ContextMenuWindowProc by hand here. During the popup exactly one
// WM_INITMENUPOPUP must be forwarded to HandleMenuMsg.
TEST_F(ShellContextMenuTest, MenuMessagesOfTheHookedOwnerReachTheMenuObject) {
  FakeMenu menu(true);
  FakeFolder folder(&menu);
  uint8_t empty[2] = {0, 0};
  uint8_t* children[] = {empty};
  SetPopupChooser([](QMenu*, QPoint) { return 0; });
  ASSERT_TRUE(HookWindow(owner.get(), ContextMenuWindowProc));
  ShowContextMenuFor(owner.get(), &folder, 1, children, QPoint());
  UnhookWindow(owner.get());
  EXPECT_EQ(menu.handled, std::vector<uint32_t>{WM_INITMENUPOPUP});
  // Unhooked, the owner handles such messages alone.
  ShowContextMenuFor(owner.get(), &folder, 1, children, QPoint());
  EXPECT_EQ(menu.handled.size(), 1u);
}

// A missing first file still returns the path count 2 but shows no menu; an empty first path or no
// paths return 0. None of these calls leaves the owner hooked.
TEST_F(ShellContextMenuTest, NoMenuWithoutAUsableFirstPath) {
  std::string there = dir.File("daten/a.txt");
  Choose(QStringLiteral("Öffnen"));
  EXPECT_EQ(ShowShellContextMenu(owner.get(), list, {dir.Path("daten/weg.txt"), there}, 0, 0), 2);
  EXPECT_EQ(ShowShellContextMenu(owner.get(), list, {"", there}, 0, 0), 0);
  EXPECT_EQ(ShowShellContextMenu(owner.get(), list, {}, 0, 0), 0);
  EXPECT_TRUE(shown.empty());
  EXPECT_FALSE(owner->property("OldWndProc").isValid());
}

// Only paths in the first path's folder that still exist join the menu. b lies in another folder
// and weg.txt is missing, so the clipboard gets a and c.
TEST_F(ShellContextMenuTest, PathsOfOtherFoldersAndVanishedFilesTakeNoPart) {
  std::string a = dir.File("eins/a.txt"), b = dir.File("zwei/a.txt"), c = dir.File("eins/c.txt");
  Choose(QStringLiteral("Pfad kopieren"));
  EXPECT_EQ(ShowShellContextMenu(owner.get(), list, {a, b, dir.Path("eins/weg.txt"), c}, 0, 0), 4);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), a + "\n" + c);

  // "\" is a character of a name: "sub\f" lies in "s", so with "s/sub/g" it names no file of the
  // other's folder ("s/g" and "s/sub/sub\f" stand where a child taken across folders would point).
  for (const char* name : {"s/sub\\f", "s/sub/g", "s/g", "s/sub/sub\\f", "s/A/x", "s/a/x"}) dir.File(name);
  // Each pair must copy only its first path, whether the names differ by a backslash or only by
  // case ("A" against "a").
  const std::pair<std::string, std::string> pairs[] = {
      {"s/sub\\f", "s/sub/g"}, {"s/sub/g", "s/sub\\f"}, {"s/A/x", "s/a/x"}};
  for (const auto& [first, second] : pairs) {
    QApplication::clipboard()->clear();
    EXPECT_EQ(ShowShellContextMenu(owner.get(), list, {dir.Path(first), dir.Path(second)}, 0, 0), 2);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), dir.Path(first)) << first;
  }
  // The doubled slash still counts as the same folder; relative paths never match.
  EXPECT_TRUE(SameParentFolder(dir.Path("s//sub/g"), dir.Path("s/sub/sub\\f")));
  EXPECT_FALSE(SameParentFolder(dir.Path("s/sub\\f"), dir.Path("s/sub/g")));
  EXPECT_FALSE(SameParentFolder("relativ/a", "relativ/b"));
}

// The file name holds raw bytes that are not valid UTF-8. "Öffnen" must open a URL that
// percent-encodes those bytes, so the file on disk is reached; UrlCatcher collects the opened
// URLs.
TEST_F(ShellContextMenuTest, NamesThatAreNotUtf8OpenTheRightFile) {
  UrlCatcher catcher;
  const std::string odd = dir.File(std::string("daten/r\xe9sum\xe9.txt", 16), "x");
  Choose(QStringLiteral("Öffnen"));
  EXPECT_EQ(ShowShellContextMenu(owner.get(), list, {odd}, 0, 0), 1);
  ASSERT_EQ(catcher.urls.size(), 1u);
  EXPECT_TRUE(catcher.urls[0].toEncoded().endsWith("/daten/r%E9sum%E9.txt"));
}

// press starts a zero-delay timer that fires once the real popup's event loop runs. It then finds
// the active popup and sends Escape, or selects the entry and presses Return. Escape leaves
// "vorher" on the clipboard, "Pfad kopieren" replaces it with the path, and both calls return 1.
TEST_F(ShellContextMenuTest, ShownMenuIsDrivenByTheKeyboard) {
  const std::string a = dir.File("daten/a.txt");
  // No stand-in: the real popup menu, answered by keys once it is open.
  auto press = [](const QString& entry) {
    QTimer::singleShot(0, [entry] {
      auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!popup) return;
      if (entry.isEmpty()) {
        QTest::keyClick(popup, Qt::Key_Escape);
        return;
      }
      for (QAction* act : popup->actions())
        if (act->text() == entry) popup->setActiveAction(act);
      QTest::keyClick(popup, Qt::Key_Return);
    });
  };
  QApplication::clipboard()->setText(QStringLiteral("vorher"));
  press(QString());
  EXPECT_EQ(ShowShellContextMenu(owner.get(), list, {a}, 0, 0), 1);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("vorher"));
  press(QStringLiteral("Pfad kopieren"));
  EXPECT_EQ(ShowShellContextMenu(owner.get(), list, {a}, 0, 0), 1);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), a);
}

}  // namespace

