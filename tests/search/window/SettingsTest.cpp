// Start-up and closing: the last inputs, the text history and the recent folders survive a restart
// (two window lifetimes over the same INI files), and a folder on the command line wins.
#include <gtest/gtest.h>

#include <QFile>
#include <filesystem>

#include "recent/LastFileMenu.h"
#include "recent/QtMenuArray.h"
#include "support/ini/IniStorage.h"
#include "tests/search/window/WindowFixture.h"

namespace {

class SettingsTest : public WindowFixture {
 protected:
  // What a user does to put a text into the history: type it, then leave the combo.
  void UseText(const QString& text) {
    CBLineIn* line = Window().txtsfor();
    line->SetText(text);
    emit line->LostFocusCombo();
  }
  std::vector<std::string> History() {
    std::vector<std::string> list;
    CBLineIn* line = Window().txtsfor();
    for (int i = 0; i < line->ListCount(); ++i) list.push_back(line->List(i).toStdString());
    return list;
  }

  TestDir m_tree;
};

TEST_F(SettingsTest, FirstStartHasEmptyInputsAndListsAndMakesTheSettingsFolder) {
  F_SONDRL& w = Window();
  for (CBLineIn* line : w.InputLines()) EXPECT_TRUE(line->Text().isEmpty());
  EXPECT_EQ(w.txtsfor()->ListCount(), 0);
  EXPECT_EQ(w.FM().GetVisibleCount(), 0);
  EXPECT_EQ(w.HistoryIniFile(), HistoryIni());
  const std::string folder = m_config.Path("config/Search/");
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(w.SettingsIniFile().substr(0, folder.size()), folder);
  EXPECT_EQ(w.SettingsIniFile().substr(w.SettingsIniFile().size() - 4), ".ini");
}

TEST_F(SettingsTest, LastInputsHistoryAndRecentFoldersSurviveARestart) {
  const std::string docs = m_tree.Folder("Docs");
  const std::string other = m_tree.Folder("Other");
  F_SONDRL& w = Window();
  w.txtFnam()->SetText("*.txt");
  w.txtpat()->SetText(QString::fromStdString(other));
  emit w.txtpat()->AfterButtonClicked();  // the folder dialog chose it
  w.txtpat()->SetText(QString::fromStdString(docs));
  emit w.txtpat()->AfterButtonClicked();
  UseText("zebra");
  UseText("");       // an empty text never joins the history
  UseText("zebra");  // nor does a text already there
  UseText("apple");
  EXPECT_EQ(History(), (std::vector<std::string>{"apple", "zebra"})) << "most recent on top";

  F_SONDRL& again = Reopen();
  EXPECT_EQ(again.txtFnam()->Text(), "*.txt");
  EXPECT_EQ(again.txtpat()->Text().toStdString(), docs);
  EXPECT_EQ(again.txtsfor()->Text(), "apple");
  EXPECT_EQ(ReadIniValue(HistoryIni(), "SearchCache", "01", ""), "apple");
  EXPECT_EQ(ReadIniValue(HistoryIni(), "SearchCache", "02", ""), "zebra");
  EXPECT_EQ(again.FM().Item(1), docs);
  EXPECT_EQ(again.FM().Item(2), other);
  EXPECT_EQ(again.mnuPat().Caption(1), "&1: " + docs);

  // An empty line at closing keeps what the settings file holds.
  again.txtFnam()->SetText("");
  F_SONDRL& third = Reopen();
  EXPECT_EQ(third.txtFnam()->Text(), "*.txt");
}

TEST_F(SettingsTest, StoredHistoryIsShownSortedAndAtMost48EntriesAreSaved) {
  WriteIniValue(HistoryIni(), "SearchCache", "01", "zebra");
  WriteIniValue(HistoryIni(), "SearchCache", "02", "apple");
  Window();
  EXPECT_EQ(History(), (std::vector<std::string>{"apple", "zebra"}));

  for (int i = 0; i < 60; ++i) UseText(QString("text %1").arg(i));
  EXPECT_EQ(History().size(), 62u) << "the list may hold more while the program runs";
  Reopen();
  EXPECT_EQ(ReadIniValue(HistoryIni(), "SearchCache", "01", ""), "text 59");
  EXPECT_EQ(ReadIniValue(HistoryIni(), "SearchCache", "48", ""), "text 12");
  EXPECT_EQ(ReadIniValue(HistoryIni(), "SearchCache", "49", ""), "");
  EXPECT_EQ(History().size(), 48u);
}

TEST_F(SettingsTest, AFolderOnTheCommandLineWinsOverTheStoredOne) {
  const std::string stored = m_tree.Folder("stored");
  const std::string given = m_tree.Folder("given folder");
  Window().txtpat()->SetText(QString::fromStdString(stored));
  struct Case {
    std::string commandLine;
    std::string shown;
  } cases[] = {
      {"\"" + given + "\"", given},
      {"'" + given + "'", given},
      {" '" + given + "'", stored},  // a blank before the quote keeps the quote
      {given + "/", given + "/"},
      {m_tree.Path("missing"), stored},
      {"", stored},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine);
    F_SONDRL& w = Reopen(c.commandLine);
    EXPECT_EQ(w.txtpat()->Text().toStdString(), c.shown);
    w.txtpat()->SetText(QString::fromStdString(stored));
  }
}

// A folder name that is not valid UTF-8 cannot be shown exactly; the folder line still searches
// and stores the folder by its own bytes.
TEST_F(SettingsTest, AFolderNameThatIsNotUtf8KeepsItsBytes) {
  const std::string folder = m_tree.Folder("caf\xE9");
  m_tree.File("caf\xE9/menu.txt", "x");
  F_SONDRL& w = Reopen("\"" + folder + "\"");
  w.txtFnam()->SetText("*.txt");
  w.cmdStart()->click();
  ASSERT_EQ(w.lvErg()->ListItems().Count(), 1);
  EXPECT_EQ(w.lvErg()->ListItems().Item(1).Tag(), folder + "/menu.txt");
  Reopen();
  EXPECT_EQ(ReadIniValue(Window().SettingsIniFile(), "Last", "PT", ""), folder);
  Window().cmdStart()->click();
  EXPECT_EQ(Window().lvErg()->ListItems().Count(), 1) << "the stored folder, read back";
}

TEST_F(SettingsTest, AnUnwritableHistoryFileLosesNothingElse) {
  // The program folder may be read-only: the history is then not saved, without a message.
  std::filesystem::create_directory(HistoryIni());  // a folder where the file would go
  MessageRecorder messages;
  F_SONDRL& w = Window();
  w.txtFnam()->SetText("*.md");
  UseText("kept");
  Reopen();
  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_EQ(Window().txtFnam()->Text(), "*.md");
  EXPECT_EQ(Window().txtsfor()->Text(), "kept");
  EXPECT_EQ(Window().txtsfor()->ListCount(), 0);
}

}  // namespace
