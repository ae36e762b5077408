// The wiring of the inputs, the recent-folders popup, the text history and the result list's
// context menu.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <set>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include "platform/gui/Shell.h"
#include "recent/LastFileMenu.h"
#include "recent/QtMenuArray.h"
#include "support/Paths.h"
#include "support/dialogs/DialogBackend.h"
#include "tests/common/UrlCatcher.h"
#include "tests/search/window/WindowFixture.h"

namespace {

// Adds a temporary tree for the files that the searches in these tests find, apart from the
// fixture's settings folder.
class WiringTest : public WindowFixture {
 protected:
  TestDir m_tree;
};

// Answers the open-file dialog with a given path (empty: cancelled) and records what it was asked.
class AnsweringDialogs : public DialogBackend {
 public:
  // Installs itself as the dialog backend for as long as it lives, and the destructor clears it
  // again; the tests give each instance its own block, so it is gone before the next one is made.
  explicit AnsweringDialogs(QString answer) : m_answer(std::move(answer)) { SetDialogBackend(this); }
  ~AnsweringDialogs() override { SetDialogBackend(nullptr); }
  // Keeps a copy of the request so that a test can check the title and start folder, then answers
  // 0 for cancelled or 1 after putting the answer into fileBuffer.
  int GetFileName(FileDialogRecord& record) override {
    asked = record;
    if (m_answer.isEmpty()) return 0;
    record.fileBuffer = m_answer;
    return 1;
  }
  // Folder browsing is always cancelled here; these tests only use the file dialog.
  std::optional<QString> BrowseForFolder(const BrowseRecord&) override { return std::nullopt; }
  FileDialogRecord asked;

 private:
  QString m_answer;
};

TEST_F(WiringTest, EnterInEachInputLineStartsASearch) {
  const std::string root = m_tree.Folder("e");
  m_tree.File("e/one.txt", "x");
  F_SONDRL& w = Window();
  for (int line = 0; line < 3; ++line) {
    SCOPED_TRACE(line);
    // Clearing the status first means that a status left over from the previous round cannot pass
    // the check.
    w.lblStat()->clear();
    w.txtFnam()->SetText("*.txt");
    w.txtpat()->SetText(QString::fromStdString(root));
    CBLineIn* input = w.InputLines()[static_cast<size_t>(line)];
    QTest::keyClick(Editor(input), Qt::Key_Return);
    // Only e/one.txt lies below the root, so each press must report exactly one file.
    EXPECT_EQ(Status(), "1 Dateien gefunden");
  }
}

TEST_F(WiringTest, NameLineButtonTakesTheChosenFileNameOnly) {
  F_SONDRL& w = Window();
  w.txtFnam()->SetText("*.doc");
  w.txtpat()->SetText("/home/docs");
  {
    // The answer lies in a different folder from the folder line, so the test shows that only the
    // name part reaches the name line.
    AnsweringDialogs dialogs("/elsewhere/report.doc");
    emit w.txtFnam()->ButtonClicked();
    EXPECT_EQ(dialogs.asked.title, "Datei wählen:");
    EXPECT_EQ(dialogs.asked.initialFolder, "/home/docs");
  }
  EXPECT_EQ(w.txtFnam()->Text(), "report.doc");
  EXPECT_EQ(w.txtpat()->Text(), "/home/docs") << "the folder line is not changed";
  {
    // An empty answer stands for a cancelled dialog, and the name line must keep its previous
    // value.
    AnsweringDialogs cancelled("");
    emit w.txtFnam()->ButtonClicked();
  }
  EXPECT_EQ(w.txtFnam()->Text(), "report.doc");
}

TEST_F(WiringTest, RecentFolderPopupPutsTheChosenFolderIntoTheLineAndOnTop) {
  const std::string a = m_tree.Folder("a"), b = m_tree.Folder("b");
  F_SONDRL& w = Window();
  // The button codes as the line's event passes them: 2 is the right button and 1 the left one;
  // shift 0 means no modifier key is held.
  short right = 2, left = 1, shift = 0;
  float x = 1, y = 1;
  emit w.txtpat()->ButtonRightClick(right, shift, x, y);
  EXPECT_FALSE(w.mnuPOP()->isVisible()) << "no folder stored: nothing to choose";

  // Each confirmed folder goes on top of the recent list, so after this loop b is entry 1 and a is
  // entry 2.
  for (const std::string& folder : {a, b}) {
    w.txtpat()->SetText(QString::fromStdString(folder));
    emit w.txtpat()->AfterButtonClicked();
  }
  w.txtpat()->SetText("");
  emit w.txtpat()->ButtonRightClick(left, shift, x, y);
  EXPECT_FALSE(w.mnuPOP()->isVisible()) << "only the right button";
  emit w.txtpat()->ButtonRightClick(right, shift, x, y);
  EXPECT_TRUE(w.mnuPOP()->isVisible());
  // Choosing a moves it to the top, so a becomes item 1 and b drops to item 2.
  w.mnuPat().Action(2)->trigger();  // "&2: a"
  w.mnuPOP()->close();
  EXPECT_EQ(w.txtpat()->Text().toStdString(), a);
  EXPECT_EQ(w.FM().Item(1), a);
  EXPECT_EQ(w.FM().Item(2), b);
}

TEST_F(WiringTest, PickingAHistoryEntryMovesItToTheTop) {
  F_SONDRL& w = Window();
  CBLineIn* line = w.txtsfor();
  // AddItem sorts the list, so index 2 holds gamma; the click moves it to the top and the other
  // entries keep their order.
  for (const char* t : {"beta", "alpha", "gamma"}) line->AddItem(t);  // sorted: alpha beta gamma
  line->SetListIndex(2);
  emit line->Click();
  ASSERT_EQ(line->ListCount(), 3);
  EXPECT_EQ(line->List(0), "gamma");
  EXPECT_EQ(line->List(1), "alpha");
  EXPECT_EQ(line->List(2), "beta");
  EXPECT_EQ(line->ListIndex(), 0);
  line->SetListIndex(0);
  emit line->Click();  // the top entry stays where it is
  EXPECT_EQ(line->List(0), "gamma");
  EXPECT_EQ(line->ListCount(), 3);

  // "Alpha" differs from "alpha" only by case, yet it counts as a new entry, so the count rises
  // from 3 to 4.
  line->SetText("Alpha");  // the history compares exactly
  emit line->LostFocusCombo();
  EXPECT_EQ(line->List(0), "Alpha");
  EXPECT_EQ(line->ListCount(), 4);
}

TEST_F(WiringTest, ContextMenuCoversTheSelectedFilesOfOneFolder) {
  const std::string root = m_tree.Folder("m");
  m_tree.File("m/one/a.txt");
  m_tree.File("m/one/b.txt");
  m_tree.File("m/two/c.txt");
  F_SONDRL& w = Window();
  Search("*.txt", root);
  ASSERT_EQ(Rows().size(), 3u);

  int shown = 0;
  std::vector<QString> entries;
  // Stands in for showing the menu: counts how often it is shown and records the entry texts;
  // returning 0 means no entry was chosen.
  platform::SetPopupChooser([&](QMenu* menu, QPoint) {
    ++shown;
    for (QAction* action : menu->actions()) entries.push_back(action->text());
    return 0;  // the user chooses nothing
  });
  w.ShowSelectionMenu(100, 100);
  EXPECT_EQ(shown, 0) << "nothing selected: no menu";

  auto items = w.lvErg()->ListItems();
  for (int i = 1; i <= items.Count(); ++i) items.Item(i).SetSelected(true);
  // The trailing slash stops a folder such as one from also matching rows in a folder whose name
  // only begins with one.
  const std::string firstFolder = FolderPart(items.Item(1).Tag()) + "/";
  emit w.lvErg()->MouseUp(1, 0, 100, 100);  // the left button shows nothing
  EXPECT_EQ(shown, 0);
  // A right-button release at fractional coordinates must still show the menu exactly once.
  emit w.lvErg()->MouseUp(2, 0, 100.5, 99.5);
  platform::SetPopupChooser(nullptr);
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(entries.empty());
  for (int i = 1; i <= items.Count(); ++i) {
    const std::string tag = items.Item(i).Tag();
    EXPECT_EQ(items.Item(i).Selected(), tag.rfind(firstFolder, 0) == 0) << tag;
  }
}

// "\" is a character of a name, and names differ by case: "sub\f" lies in "s", not in "s/sub",
// and "A" is not "a". Whatever the menu does, it does to exactly the rows that stay selected, and
// never to a file the user did not select: the decoys are the files a menu that took the selection
// for one folder would act on.
TEST_F(WiringTest, ContextMenuActsOnTheSelectedFilesOnly) {
  const std::string root = m_tree.Folder("s");
  for (const char* name : {"sub\\f", "sub/g", "A/x", "a/x", "g", "sub/sub\\f"})
    m_tree.File(std::string("s/") + name, "x");
  const std::set<std::string> decoys = {root + "/g", root + "/sub/sub\\f"};
  // Points the data folder into the temporary tree, so a trash kept under it lies there as well;
  // it is unset again at the end.
  setenv("XDG_DATA_HOME", m_tree.Folder("daten").c_str(), 1);
  F_SONDRL& w = Window();
  Search("*", root);

  UrlCatcher catcher;
  // Turns a URL's local path back into the file system's bytes, so that it can be compared with
  // the row tags.
  const auto localFile = [](const QUrl& url) { return QFile::encodeName(url.toLocalFile()).toStdString(); };
  // Each verb pairs a menu text with a function that reports which files the verb reached: the
  // opened URLs, the path lines on the clipboard, the URLs on the clipboard, or the selected files
  // that no longer exist.
  struct Verb {
    const char* text;
    std::function<std::set<std::string>(const std::set<std::string>& selection)> touched;
  } verbs[] = {
      {"Öffnen", [&](const std::set<std::string>&) {
         std::set<std::string> t;
         for (const QUrl& u : catcher.urls) t.insert(localFile(u));
         catcher.urls.clear();
         return t;
       }},
      {"Pfad kopieren", [](const std::set<std::string>&) {
         std::set<std::string> t;
         for (const QString& line : QApplication::clipboard()->text().split(QLatin1Char('\n')))
           t.insert(QFile::encodeName(line).toStdString());
         return t;
       }},
      {"Kopieren", [&](const std::set<std::string>&) {
         std::set<std::string> t;
         if (const QMimeData* data = QApplication::clipboard()->mimeData())
           for (const QUrl& u : data->urls()) t.insert(localFile(u));
         return t;
       }},
      {"In den Papierkorb verschieben", [](const std::set<std::string>& selection) {
         std::set<std::string> t;
         for (const std::string& f : selection)
           if (!FileExists(f)) t.insert(f);
         return t;
       }},
  };
  // Each selection spans two folders: a backslash inside a name against a real subfolder, and A
  // against a, which differ only by case.
  const std::set<std::string> selections[] = {{root + "/sub\\f", root + "/sub/g"}, {root + "/A/x", root + "/a/x"}};
  for (const auto& selection : selections) {
    for (const Verb& verb : verbs) {
      SCOPED_TRACE(*selection.begin() + " " + verb.text);
      auto items = w.lvErg()->ListItems();
      for (int i = 1; i <= items.Count(); ++i) items.Item(i).SetSelected(selection.count(items.Item(i).Tag()) != 0);
      // The clipboard is cleared so that what an earlier verb left there cannot satisfy this
      // round.
      QApplication::clipboard()->clear();
      int shown = 0;
      platform::SetPopupChooser([&](QMenu* menu, QPoint) {
        ++shown;
        for (QAction* action : menu->actions())
          if (action->text() == QString::fromUtf8(verb.text)) return action->data().toInt();
        return 0;
      });
      w.ShowSelectionMenu(100, 100);
      platform::SetPopupChooser(nullptr);
      ASSERT_EQ(shown, 1);
      std::set<std::string> selected;
      for (int i = 1; i <= items.Count(); ++i)
        if (items.Item(i).Selected()) selected.insert(items.Item(i).Tag());
      EXPECT_EQ(selected.size(), 1u) << "two folders: the menu covers the first one's file";
      // The verb must reach exactly the rows that stayed selected, no more and no fewer.
      EXPECT_EQ(verb.touched(selection), selected);
      for (const std::string& d : decoys) EXPECT_TRUE(FileExists(d)) << d;
    }
  }
  // Removes the setting so that later tests in this process do not inherit the temporary data
  // folder.
  unsetenv("XDG_DATA_HOME");
}

}  // namespace
