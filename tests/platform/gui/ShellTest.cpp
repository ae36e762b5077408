/*
 * Tests the shell folder objects, the file context menu and its commands (open, clipboard, trash,
 * rename, properties) and popup menu tracking. The fixture redirects HOME and XDG_DATA_HOME into a
 * TestDir, so the trash is made there, and records every message box in messages through a hook;
 * TearDown undoes both. MenuFor follows the path a caller takes: the desktop folder parses the
 * folder "d", binds to it and asks it for a context menu of child item lists. Menu entries carry
 * fixed command offsets that Invoke passes as the verb.
 */
#include "platform/gui/Shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QInputDialog>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include "platform/gui/FileActions.h"
#include "platform/gui/FileContextMenu.h"
#include "platform/gui/ItemIdList.h"
#include "platform/gui/WindowMessage.h"
#include "tests/common/TestDir.h"
#include "tests/common/UrlCatcher.h"
#include "tests/platform/gui/GuiTestApp.h"

namespace {

using namespace platform;

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without a session bus no desktop services are reached; opening goes to what the tests
    // install, such as UrlCatcher.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");  // no desktop services: only what the tests install
    GuiTestApp();
    // The trash of the fixture: home and data folder on the fixture's file system.
    if (const char* h = getenv("HOME")) home = h;
    setenv("HOME", dir.Folder("home").c_str(), 1);
    setenv("XDG_DATA_HOME", dir.Folder("data").c_str(), 1);
    // The hook captures this, so TearDown clears it before the fixture is gone.
    SetMessageBoxHook([this](const std::string& title, const std::string& text) { messages.push_back(title + ": " + text); });
  }
  void TearDown() override {
    SetMessageBoxHook(nullptr);
    SetAppChooser(nullptr);
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", home.c_str(), 1);
  }
  // The context menu object for names in the fixture's folder "d".
  std::unique_ptr<ContextMenu> MenuFor(std::initializer_list<std::string> names) {
    std::unique_ptr<ShellFolder> desktop, folder;
    GetDesktopFolder(&desktop);
    uint8_t* abs = nullptr;
    // ParseDisplayName gives an absolute list, freed with std::free right after.
    EXPECT_EQ(desktop->ParseDisplayName(nullptr, dir.Path("d"), &abs), S_OK);
    // The leading '/' is dropped because BindToObject takes a list relative to the desktop and
    // ItemIdListOwned adds the slash again.
    std::string rel = PathFromItemIdList(abs).substr(1);
    std::free(abs);
    EXPECT_EQ(desktop->BindToObject(ItemIdListOwned(rel), &folder), S_OK);
    std::vector<uint8_t*> children;
    for (const std::string& n : names) children.push_back(ItemIdListOwned(n));
    std::unique_ptr<ContextMenu> menu;
    // The result is not checked; a failed call leaves menu empty, which callers catch with
    // ASSERT_TRUE.
    folder->GetUIObjectOf(nullptr, static_cast<unsigned>(children.size()), children.data(), &menu);
    return menu;
  }
  // A list for a relative path, freed with the fixture.
  uint8_t* ItemIdListOwned(const std::string& rel) {
    // The list is freed with std::free when the fixture is destroyed.
    uint8_t* l = ItemIdListFromPath("/" + rel);
    owned.emplace_back(l, &std::free);
    return l;
  }
  // Separators are skipped; each entry pairs its text with its command offset from the action's
  // data.
  static std::vector<std::pair<QString, int>> Entries(QMenu& menu) {
    std::vector<std::pair<QString, int>> out;
    for (QAction* a : menu.actions())
      if (!a->isSeparator()) out.emplace_back(a->text(), a->data().toInt());
    return out;
  }
  static int32_t Invoke(ContextMenu& menu, int verb) {
    InvokeCommandInfo info;
    info.lpVerb = verb;
    return menu.InvokeCommand(info);
  }
  // Answers the next text input dialog with a text.
  static void AnswerRename(const QString& text) {
    // A zero timer runs once an event loop spins, which is the modal dialog's own loop, so this
    // must be set up before Invoke opens the dialog.
    QTimer::singleShot(0, [text] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QInputDialog*>(w); d && d->isVisible()) {
          d->setTextValue(text);
          d->accept();
        }
    });
  }
  TestDir dir;
  std::string home;
  std::vector<std::string> messages;
  // Lists from ItemIdListOwned, each with std::free as deleter.
  std::vector<std::unique_ptr<uint8_t, void (*)(void*)>> owned;
};

TEST_F(ShellTest, DesktopParsesExistingPathsAndBindsToFolders) {
  dir.File("d/a.txt", "x");
  std::unique_ptr<ShellFolder> desktop, folder;
  ASSERT_EQ(GetDesktopFolder(&desktop), S_OK);
  uint8_t* list = nullptr;
  EXPECT_EQ(desktop->ParseDisplayName(nullptr, dir.Path("d/a.txt"), &list), S_OK);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(PathFromItemIdList(list), dir.Path("d/a.txt"));
  std::free(list);
  // A missing path fails and leaves the out list null.
  EXPECT_LT(desktop->ParseDisplayName(nullptr, dir.Path("d/weg.txt"), &list), 0);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(desktop->BindToObject(ItemIdListOwned(dir.Path("d").substr(1)), &folder), S_OK);
  EXPECT_EQ(folder->Path(), dir.Path("d"));
  // Binding to a file, not a folder, fails.
  EXPECT_LT(desktop->BindToObject(ItemIdListOwned(dir.Path("d/a.txt").substr(1)), &folder), 0);
}

TEST_F(ShellTest, MenuObjectSkipsChildrenThatNameNothing) {
  dir.File("d/a.txt", "x");
  std::unique_ptr<ShellFolder> desktop, folder;
  GetDesktopFolder(&desktop);
  desktop->BindToObject(ItemIdListOwned(dir.Path("d").substr(1)), &folder);
  // Only the two-byte terminator, an empty list.
  uint8_t empty[2] = {0, 0};
  // The missing "weg.txt" is skipped as well, leaving only "a.txt".
  uint8_t* children[] = {empty, ItemIdListOwned("weg.txt"), ItemIdListOwned("a.txt")};
  std::unique_ptr<ContextMenu> menu;
  ASSERT_EQ(folder->GetUIObjectOf(nullptr, 3, children, &menu), S_OK);
  // The empty list would name the folder itself; it takes no part.
  EXPECT_EQ(static_cast<FileContextMenu*>(menu.get())->Paths(), std::vector<std::string>{dir.Path("d/a.txt")});
  // With only the empty list and the missing name, no child is left and the call fails.
  EXPECT_LT(folder->GetUIObjectOf(nullptr, 2, children, &menu), 0);
}

TEST_F(ShellTest, MenuEntriesHaveFixedOffsets) {
  dir.File("d/a.txt", "x");
  dir.File("d/b.txt", "y");
  struct Case {
    bool chooser;
    std::initializer_list<std::string> names;
    std::vector<std::pair<QString, int>> entries;
  } cases[] = {
      {true, {"a.txt"}, {{"Öffnen", 1}, {"Öffnen mit …", 2}, {"Enthaltenden Ordner öffnen", 3}, {"Kopieren", 4},
                         {"Ausschneiden", 5}, {"In den Papierkorb verschieben", 6}, {"Umbenennen …", 7},
                         {"Pfad kopieren", 8}, {"Eigenschaften", 9}}},
      {false, {"a.txt", "b.txt"}, {{"Öffnen", 1}, {"Enthaltenden Ordner öffnen", 3}, {"Kopieren", 4},
                                   {"Ausschneiden", 5}, {"In den Papierkorb verschieben", 6},
                                   {"Pfad kopieren", 8}, {"Eigenschaften", 9}}},
  };
  for (const Case& c : cases) {
    // An app chooser that always accepts; with nullptr there is none.
    SetAppChooser(c.chooser ? std::function<bool(const std::string&)>([](const std::string&) { return true; }) : nullptr);
    auto menuObject = MenuFor(c.names);
    ASSERT_TRUE(menuObject);
    QMenu menu;
    // The first command id is 1 and the return is 9, the span of offsets, even when entries are
    // left out.
    EXPECT_EQ(menuObject->QueryContextMenu(&menu, 0, 1, 0x7FFF, CMF_EXPLORE), 9);
    // The second case lacks offsets 2 and 7, yet the remaining entries keep their numbers.
    EXPECT_EQ(Entries(menu), c.entries);
    EXPECT_EQ(menu.defaultAction()->text(), QStringLiteral("Öffnen"));
  }
}

TEST_F(ShellTest, OpenHandsTheDesktopTheExactBytes) {
  UrlCatcher catcher;
  const std::string odd = std::string("\xe4rger", 5) + " 100%.txt";  // Latin-1 byte, blank, percent sign
  dir.File("d/" + odd, "x");
  auto menu = MenuFor({odd});
  ASSERT_TRUE(menu);
  EXPECT_EQ(Invoke(*menu, FileContextMenu::kOpen), S_OK);
  ASSERT_EQ(catcher.urls.size(), 1u);
  // The Latin-1 byte stays the single byte %E4, the blank becomes %20 and the percent sign %25.
  EXPECT_TRUE(catcher.urls[0].toEncoded().endsWith("/d/%E4rger%20100%25.txt"));
  // Verb 99 is outside the menu's offsets and fails.
  EXPECT_TRUE(Invoke(*menu, 99) < 0);
}

TEST_F(ShellTest, CopyCutAndPathGoToTheClipboard) {
  dir.File("d/a.txt", "x");
  dir.File("d/b c.txt", "y");
  auto menu = MenuFor({"a.txt", "b c.txt"});
  ASSERT_TRUE(menu);
  Invoke(*menu, FileContextMenu::kCopyPath);
  // Plain text holds the paths, one per line, in the order given.
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), dir.Path("d/a.txt") + "\n" + dir.Path("d/b c.txt"));
  Invoke(*menu, FileContextMenu::kCut);
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_TRUE(data);
  QByteArray gnome = data->data(QStringLiteral("x-special/gnome-copied-files"));
  // The GNOME format starts with the operation ("cut" or "copy"), then one file URL per line.
  EXPECT_TRUE(gnome.startsWith("cut\nfile://"));
  EXPECT_TRUE(gnome.endsWith("/d/b%20c.txt"));
  // The URI list ends each of the two URLs with CR LF.
  EXPECT_EQ(data->data(QStringLiteral("text/uri-list")).count("\r\n"), 2);
  Invoke(*menu, FileContextMenu::kCopy);
  EXPECT_TRUE(QApplication::clipboard()->mimeData()->data(QStringLiteral("x-special/gnome-copied-files")).startsWith("copy\n"));
}

TEST_F(ShellTest, TrashMovesFilesAndNeverDeletes) {
  const std::string odd = std::string("a\xff", 2) + ".txt";
  dir.File("d/plain.txt", "1");
  dir.File("d/" + odd, "2");
  auto menu = MenuFor({"plain.txt", odd});
  ASSERT_TRUE(menu);
  EXPECT_EQ(Invoke(*menu, FileContextMenu::kTrash), S_OK);
  EXPECT_TRUE(messages.empty());
  for (const std::string& name : {std::string("plain.txt"), odd}) {
    struct stat st;
    EXPECT_NE(lstat(dir.Path("d/" + name).c_str(), &st), 0);
    // The trash is below XDG_DATA_HOME as set in SetUp.
    EXPECT_EQ(lstat((dir.Path("data/Trash/files/") + name).c_str(), &st), 0) << name;
  }
  std::ifstream info(dir.Path("data/Trash/info/") + odd + ".trashinfo");
  std::stringstream text;
  text << info.rdbuf();
  // The byte 0xFF is kept in the trash info as %FF.
  EXPECT_NE(text.str().find("Path=" + dir.Path("d/a%FF.txt")), std::string::npos) << text.str();
  // Gone by now: nothing to move, the user is told.
  EXPECT_LT(Invoke(*menu, FileContextMenu::kTrash), 0);
  ASSERT_EQ(messages.size(), 1u);
  // The message starts with the title "Papierkorb" and the failure text; rfind at 0 tests the
  // prefix.
  EXPECT_EQ(messages[0].rfind("Papierkorb: Nicht in den Papierkorb verschoben:", 0), 0u);
}

// A fresh home has no ~/.local/share: the trash is made there (every missing folder 0700) before
// anything moves, and a file never lands below the working folder. Where the trash cannot be made,
// nothing moves and the user is told.
TEST_F(ShellTest, TrashIsMadeBeforeAnythingMoves) {
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  const std::string work = dir.Folder("arbeit");
  // Working in a separate folder shows whether a relative trash path would put anything here.
  ASSERT_EQ(chdir(work.c_str()), 0);
  struct Case {
    std::string home;
    std::string xdg;    // XDG_DATA_HOME, empty: unset; a relative one does not count
    std::string made;   // the first folder made for the trash, below the fixture
    std::string trash;  // the trash, below the fixture
  } cases[] = {
      {"h1", "", "h1/.local", "h1/.local/share/Trash"},
      {"h2", "relativ", "h2/.local", "h2/.local/share/Trash"},
      {"h3", dir.Path("neu/daten"), "neu", "neu/daten/Trash"},
  };
  // Each case trashes its own file, numbered so names do not collide.
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "datei" + std::to_string(++n) + ".txt";
    setenv("HOME", dir.Folder(c.home).c_str(), 1);
    if (c.xdg.empty()) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", c.xdg.c_str(), 1);
    dir.File("d/" + name, "x");
    auto menu = MenuFor({name});
    ASSERT_TRUE(menu);
    EXPECT_EQ(Invoke(*menu, FileContextMenu::kTrash), S_OK) << c.home;
    struct stat st;
    EXPECT_NE(lstat(dir.Path("d/" + name).c_str(), &st), 0) << c.home;
    EXPECT_EQ(lstat(dir.Path(c.trash + "/files/" + name).c_str(), &st), 0) << c.home;
    EXPECT_EQ(lstat(dir.Path(c.trash + "/info/" + name + ".trashinfo").c_str(), &st), 0) << c.home;
    // Walks up from the files folder to the first folder made for the trash; each must have mode
    // 0700.
    for (std::string made = dir.Path(c.trash) + "/files";; made = made.substr(0, made.rfind('/'))) {
      ASSERT_EQ(stat(made.c_str(), &st), 0) << made;
      EXPECT_EQ(st.st_mode & 07777, 0700u) << made;
      if (made == dir.Path(c.made)) break;
    }
  }
  EXPECT_TRUE(messages.empty());

  // ~/.local is a file: no trash can be made, so nothing moves.
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", dir.Folder("h4").c_str(), 1);
  // A file named .local blocks making ~/.local/share/Trash.
  dir.File("h4/.local", "kein Ordner");
  dir.File("d/bleibt.txt", "x");
  auto menu = MenuFor({"bleibt.txt"});
  ASSERT_TRUE(menu);
  EXPECT_LT(Invoke(*menu, FileContextMenu::kTrash), 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("Papierkorb: Nicht in den Papierkorb verschoben:", 0), 0u);
  struct stat st;
  EXPECT_EQ(lstat(dir.Path("d/bleibt.txt").c_str(), &st), 0);

  // Nothing ever went below the working folder.
  EXPECT_TRUE(std::filesystem::is_empty(work));
  ASSERT_EQ(chdir(old), 0);
}

TEST_F(ShellTest, RenameNeverReplacesAnotherFile) {
  dir.File("d/a.txt", "A");
  dir.File("d/b.txt", "B");
  auto menu = MenuFor({"a.txt"});
  ASSERT_TRUE(menu);
  AnswerRename(QStringLiteral("b.txt"));
  Invoke(*menu, FileContextMenu::kRename);
  ASSERT_EQ(messages.size(), 1u);
  // The rename is refused and reported, and b.txt keeps its content "B".
  EXPECT_EQ(messages[0], "Umbenennen: Es gibt bereits ein Objekt mit diesem Namen.");
  std::ifstream b(dir.Path("d/b.txt"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(b), {}), "B");
  AnswerRename(QStringLiteral("neu.txt"));
  Invoke(*menu, FileContextMenu::kRename);
  struct stat st;
  EXPECT_EQ(lstat(dir.Path("d/neu.txt").c_str(), &st), 0);
  EXPECT_NE(lstat(dir.Path("d/a.txt").c_str(), &st), 0);
  // RenameEntry returns EINVAL for an empty name, "." , ".." and a name with a slash.
  for (const char* bad : {"", ".", "..", "x/y"}) EXPECT_EQ(RenameEntry(dir.Path("d/neu.txt"), bad), EINVAL) << bad;
}

TEST_F(ShellTest, PropertiesAreShownAsAMessage) {
  dir.File("d/a.txt", std::string(1234, 'x'));
  auto menu = MenuFor({"a.txt"});
  ASSERT_TRUE(menu);
  Invoke(*menu, FileContextMenu::kProperties);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Name: a.txt"), std::string::npos);
  // The size uses the German thousands separator: 1234 shows as "1.234".
  EXPECT_NE(messages[0].find("Größe: 1.234 Bytes"), std::string::npos) << messages[0];
}

// A name with a line break: every dialog shows "⏎" for it, the plain text of a copy quotes the
// path as ls does, the file managers' formats keep its bytes, and renaming keeps the breaks the
// user left standing.
TEST_F(ShellTest, NamesWithLineBreaksAreShownOnOneLine) {
  const std::string broken = dir.File("d/zwei\nZeilen.txt", "x");
  dir.File("d/a.txt", "x");
  // The plain-text form quotes the path as $'…' with the break written as \n.
  const std::string quoted = "$'" + dir.Path("d/zwei\\nZeilen.txt") + "'";
  auto both = MenuFor({"zwei\nZeilen.txt", "a.txt"});
  ASSERT_TRUE(both);
  Invoke(*both, FileContextMenu::kCopyPath);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), quoted + "\n" + dir.Path("d/a.txt"));
  Invoke(*both, FileContextMenu::kCopy);
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_TRUE(data);
  EXPECT_EQ(data->text().toStdString(), quoted + "\n" + dir.Path("d/a.txt"));
  for (const char* format : {"text/uri-list", "x-special/gnome-copied-files"}) {
    const QByteArray uris = data->data(QString::fromLatin1(format));
    // Both file manager formats keep the break as %0A in the URL.
    EXPECT_TRUE(uris.contains("/d/zwei%0AZeilen.txt")) << format << ": " << uris.toStdString();
  }

  auto one = MenuFor({"zwei\nZeilen.txt"});
  ASSERT_TRUE(one);
  Invoke(*one, FileContextMenu::kProperties);
  ASSERT_EQ(messages.size(), 1u);
  // The properties message shows the break as ⏎ (U+23CE), followed by the location line.
  EXPECT_NE(messages[0].find("Name: zwei\u23CEZeilen.txt\nOrt: "), std::string::npos) << messages[0];

  // The rename dialog shows the mark; a mark left standing is the break again.
  QString shown;
  // Records the text the dialog shows before it is answered.
  auto answer = [&shown](const QString& text) {
    QTimer::singleShot(0, [&shown, text] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QInputDialog*>(w); d && d->isVisible()) {
          shown = d->textValue();
          d->setTextValue(text);
          d->accept();
        }
    });
  };
  answer(QString::fromUtf8("zwei\u23CEZeilen neu.txt"));
  Invoke(*one, FileContextMenu::kRename);
  // The dialog showed the mark in place of the break.
  EXPECT_EQ(shown, QString::fromUtf8("zwei\u23CEZeilen.txt"));
  struct stat st;
  // The mark left standing is a line break again in the new name.
  EXPECT_EQ(lstat(dir.Path("d/zwei\nZeilen neu.txt").c_str(), &st), 0);
  EXPECT_NE(lstat(broken.c_str(), &st), 0);
  answer(QStringLiteral("eine Zeile.txt"));
  Invoke(*one, FileContextMenu::kRename);
  EXPECT_EQ(shown, QString::fromUtf8("zwei\u23CEZeilen neu.txt"));
  // An answer without the mark gives a name without a break.
  EXPECT_EQ(lstat(dir.Path("d/eine Zeile.txt").c_str(), &st), 0);
}

TEST_F(ShellTest, MenuInitDisablesWhatCannotWorkAnyMore) {
  dir.File("d/a.txt", "x");
  auto menuObject = MenuFor({"a.txt"});
  ASSERT_TRUE(menuObject);
  // The second interface handles menu messages for the same selection.
  ContextMenu2* second = menuObject->QueryContextMenu2();
  ASSERT_TRUE(second);
  QMenu menu;
  menuObject->QueryContextMenu(&menu, 0, 1, 0x7FFF, CMF_EXPLORE);
  // The file is removed after the menu was built, before the menu is initialised.
  std::remove(dir.Path("d/a.txt").c_str());
  // The menu pointer goes in the first message parameter.
  EXPECT_EQ(second->HandleMenuMsg(WM_INITMENUPOPUP, reinterpret_cast<uintptr_t>(&menu), 0), S_OK);
  for (QAction* a : menu.actions()) {
    if (a->isSeparator()) continue;
    // These three entries still work without the file and stay enabled; every other one is
    // disabled.
    bool stays = a->text() == QStringLiteral("Eigenschaften") || a->text() == QStringLiteral("Pfad kopieren") ||
                 a->text() == QStringLiteral("Enthaltenden Ordner öffnen");
    EXPECT_EQ(a->isEnabled(), stays) << a->text().toStdString();
  }
}

TEST_F(ShellTest, TrackPopupMenuTellsTheOwnerFirst) {
  // Records every window message the owner receives.
  struct Owner : QWidget {
    std::vector<uint32_t> seen;
    bool event(QEvent* e) override {
      if (auto* m = WindowMessage::From(e)) seen.push_back(m->msg);
      return QWidget::event(e);
    }
  } owner;
  QMenu* menu = CreatePopupMenu();
  menu->addAction(QStringLiteral("x"))->setData(5);
  size_t seenWhenShown = 0;
  // The chooser stands in for the interactive menu and returns the data of the action it picks.
  SetPopupChooser([&](QMenu* m, QPoint) {
    seenWhenShown = owner.seen.size();
    return m->actions()[0]->data().toInt();
  });
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, QPoint(1, 1), &owner), 5);
  // One message had arrived before the menu was shown, so the owner is told first.
  EXPECT_EQ(seenWhenShown, 1u);
  EXPECT_EQ(owner.seen, std::vector<uint32_t>{WM_INITMENUPOPUP});
  // Without TPM_RETURNCMD the chosen command is not returned; the call gives 1.
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RIGHTBUTTON, QPoint(1, 1), &owner), 1);
  SetPopupChooser(nullptr);
  EXPECT_TRUE(DestroyMenu(menu));
}

}  // namespace

