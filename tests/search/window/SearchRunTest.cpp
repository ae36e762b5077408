// End to end: the real window searches fixture trees headless, from the Start button to the final
// status line.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <set>

#include "dirreader/CBApiDir.h"
#include "support/ini/IniStorage.h"
#include "tests/search/window/WindowFixture.h"

namespace {

class SearchRunTest : public WindowFixture {
 protected:
  TestDir m_tree;
};

TEST_F(SearchRunTest, NameSearchListsMatchingFilesAndFoldersAndEndsWithTheCount) {
  const std::string docs = m_tree.Folder("docs");
  m_tree.File("docs/a.txt", "1");
  m_tree.File("docs/b.TXT", "2");
  m_tree.File("docs/sub/c.txt", "3");
  m_tree.File("docs/sub/d.md", "4");
  m_tree.Folder("docs/notes.txt");

  Search("*.txt", docs);
  F_SONDRL& w = Window();
  Settle();  // a folder text still waiting to be shown must not replace the count
  EXPECT_EQ(SortedRows(), (std::vector<std::string>{docs + "/a.txt", docs + "/b.TXT",
                                                    docs + "/notes.txt", docs + "/sub/c.txt"}))
      << "a folder's row has no trailing separator";
  EXPECT_EQ(Status(), "4 Dateien gefunden");
  EXPECT_TRUE(w.ResultsShown());
  EXPECT_TRUE(w.cmdStart()->isEnabled());
  EXPECT_FALSE(w.cmdStop()->isEnabled());
  EXPECT_FALSE(w.Running());
  EXPECT_TRUE(w.SearchBytes().empty());

  w.chkSubDir()->setChecked(false);
  w.cmdStart()->click();
  EXPECT_EQ(Rows().size(), 3u) << "without subfolders";

  // An empty name line searches everything and then shows "*.*".
  w.chkSubDir()->setChecked(true);
  Search("", docs);
  EXPECT_EQ(w.txtFnam()->Text(), "*.*");
  EXPECT_EQ(Status(), "6 Dateien gefunden");

  Search("*.none", docs);
  EXPECT_EQ(Status(), "0 Dateien gefunden");
}

// The contained text in each of the four modes, case-sensitive and not.
TEST_F(SearchRunTest, TextSearchInEveryModeAndCaseMode) {
  const std::string root = m_tree.Folder("t");
  m_tree.File("t/plain.txt", "Die Rechnung liegt bei");
  m_tree.File("t/upper.txt", "DIE RECHNUNG");
  m_tree.File("t/wide.txt", std::string("R\0e\0c\0h\0n\0u\0n\0g\0", 16));
  m_tree.File("t/bytes.bin", std::string("\x01\xFE\x41\x42", 4));
  m_tree.File("t/zero.bin", std::string("A\0B@", 4));
  m_tree.Folder("t/Rechnung");  // a folder never passes a content test

  struct Case {
    int option;
    const char* text;
    bool caseSensitive;
    std::set<std::string> names;
  } cases[] = {
      {0, "Rechnung", true, {"plain.txt"}},
      {0, "rechnung", false, {"plain.txt", "upper.txt"}},
      {1, "Rechnung", true, {"wide.txt"}},
      {1, "RECHNUNG", false, {"wide.txt"}},
      {2, "FE;41", true, {"bytes.bin"}},
      {2, "fe; 61", false, {"bytes.bin"}},
      {2, "fe;61", true, {}},
      {3, "254;65;66", true, {"bytes.bin"}},
      {3, "254;97", true, {}},
      {3, "254;97", false, {"bytes.bin"}},
      // A character Windows-1252 lacks still counts as one: 0 in hex, a piece reading 0 in decimal.
      {2, "4\u03A9", true, {"zero.bin"}},
      {3, "65;\u03A9;66", true, {"zero.bin"}},
  };
  F_SONDRL& w = Window();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("option ") + std::to_string(c.option) + " text " + c.text);
    w.optA(c.option)->setChecked(true);
    w.chkBin()->setChecked(c.caseSensitive);
    Search("*.*", root, c.text);
    EXPECT_EQ(w.CompareMode(), c.caseSensitive ? 0 : 1);
    std::set<std::string> names;
    for (const std::string& p : Rows()) names.insert(p.substr(root.size() + 1));
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(Status(), std::to_string(c.names.size()) + " Dateien gefunden");
  }
}

TEST_F(SearchRunTest, RowLimitStopsAt1499WithOneMessage) {
  const std::string root = m_tree.Folder("many");
  for (int i = 0; i < 1600; ++i) m_tree.File("many/f" + std::to_string(i) + ".dat");
  MessageRecorder messages;
  Search("*.dat", root);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].first, "Suche");
  EXPECT_EQ(messages.Messages()[0].second, "Maximale Anzahl Dateien überschritten !");
  EXPECT_EQ(Rows().size(), 1499u);
  EXPECT_EQ(Status(), "1499 Dateien gefunden");

  // The next run starts afresh and shows the message again.
  Search("*.dat", root);
  EXPECT_EQ(messages.Messages().size(), 2u);
  EXPECT_EQ(Rows().size(), 1499u);
}

TEST_F(SearchRunTest, StopDuringARunEndsTheWalkWithTheCountSoFar) {
  const std::string root = m_tree.Folder("deep");
  for (int d = 0; d < 40; ++d)
    for (int f = 0; f < 5; ++f) m_tree.File("deep/d" + std::to_string(d) + "/f" + std::to_string(f));
  F_SONDRL& w = Window();
  bool stopWasEnabled = false;
  DuringWalk([&] {
    stopWasEnabled = w.cmdStop()->isEnabled();
    QTest::mouseClick(w.cmdStop(), Qt::LeftButton);
  });
  Search("*.*", root);
  EXPECT_TRUE(stopWasEnabled);
  EXPECT_TRUE(w.AD().Cancel());
  EXPECT_LT(Rows().size(), 240u);
  EXPECT_EQ(Status(), std::to_string(Rows().size()) + " Dateien gefunden");
  EXPECT_TRUE(w.cmdStart()->isEnabled());
  EXPECT_FALSE(w.cmdStop()->isEnabled());
}

TEST_F(SearchRunTest, AMissingFolderSearchesTheRootFolder) {
  F_SONDRL& w = Window();
  DuringWalk([&] { w.cmdStop()->click(); });  // not the whole machine
  Search("*.*", m_tree.Path("no such folder"));
  EXPECT_EQ(w.txtpat()->Text(), "/");
  EXPECT_EQ(w.AD().Path(), "/");
}

TEST_F(SearchRunTest, NoSecondRunStartsInsideARun) {
  const std::string root = m_tree.Folder("r");
  for (int d = 0; d < 5; ++d) m_tree.File("r/d" + std::to_string(d) + "/x.txt");
  F_SONDRL& w = Window();
  bool startWasEnabled = true;
  DuringWalk([&] {
    startWasEnabled = w.cmdStart()->isEnabled();
    QTest::keyClick(Editor(w.txtFnam()), Qt::Key_Return);  // Enter presses Start
    w.cmdStart_Click();                                              // and so does code
  });
  Search("*.txt", root);
  EXPECT_FALSE(startWasEnabled);
  const std::vector<std::string> rows = SortedRows();
  EXPECT_EQ(rows.size(), 5u);
  EXPECT_EQ(std::set<std::string>(rows.begin(), rows.end()).size(), rows.size()) << "no duplicates";
  EXPECT_EQ(Status(), "5 Dateien gefunden");
}

TEST_F(SearchRunTest, NewSearchClearsTheInputsAndCollapsesButKeepsTheRows) {
  const std::string root = m_tree.Folder("n");
  m_tree.File("n/a.txt");
  m_tree.File("n/b.txt");
  F_SONDRL& w = Window();
  Search("*.txt", root, "");
  w.chkSubDir()->setChecked(false);
  w.cmdNew()->click();
  for (CBLineIn* line : w.InputLines()) EXPECT_TRUE(line->Text().isEmpty());
  EXPECT_EQ(Status(), "");
  EXPECT_FALSE(w.ResultsShown());
  EXPECT_EQ(Rows().size(), 2u) << "rows stay until the next Start";
  EXPECT_FALSE(w.chkSubDir()->isChecked()) << "options are left as they are";

  // New search during a run ends the walk.
  for (int d = 0; d < 30; ++d) m_tree.File("n/d" + std::to_string(d) + "/c.txt");
  DuringWalk([&] { w.cmdNew()->click(); });
  w.chkSubDir()->setChecked(true);
  Search("*.txt", root);
  EXPECT_TRUE(w.AD().Cancel());
  EXPECT_LT(Rows().size(), 32u);
  EXPECT_FALSE(w.ResultsShown());
}

// Closing during a run, while the window yields before the walk and during the walk: settings
// are saved at once, the walk ends, and the window closes when the run has unwound.
TEST_F(SearchRunTest, ClosingDuringARunSavesEndsTheWalkAndThenCloses) {
  const std::string root = m_tree.Folder("c");
  for (int d = 0; d < 30; ++d) m_tree.File("c/d" + std::to_string(d) + "/x.txt");
  for (bool beforeWalk : {true, false}) {
    SCOPED_TRACE(beforeWalk ? "before the walk" : "during the walk");
    F_SONDRL& w = Reopen();
    QSignalSpy ends(&w, &F_SONDRL::ProgramEnds);
    bool visibleAfterClose = false;
    bool savedAtClose = false;
    auto closeNow = [&] {
      w.close();
      visibleAfterClose = w.isVisible();
      savedAtClose = ReadIniValue(w.SettingsIniFile(), "Last", "FN", "") == "*.txt";
    };
    if (beforeWalk) QTimer::singleShot(0, closeNow);  // runs in the yield of the expanding layout
    else DuringWalk(closeNow);
    Search("*.txt", root, "");
    EXPECT_TRUE(visibleAfterClose) << "the window waits for the run to unwind";
    EXPECT_TRUE(savedAtClose);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.Running());
    EXPECT_LT(Rows().size(), beforeWalk ? 1u : 30u);
    EXPECT_EQ(ReadIniValue(w.SettingsIniFile(), "Last", "PT", ""), root);
    EXPECT_EQ(ends.count(), w.IsMainWindow() ? 1 : 0);
    ReadIniValue(w.SettingsIniFile(), "Last", "FN", "");
    WriteIniValue(w.SettingsIniFile(), "Last", "FN", "-");
  }
}

TEST_F(SearchRunTest, HeaderClickOnSizeSortsBySizeAscendingThenDescending) {
  const std::string root = m_tree.Folder("s");
  m_tree.SparseFile("s/small", 2048);         // 2 KB
  m_tree.SparseFile("s/big", 1234567);       // 1.205 KB
  m_tree.SparseFile("s/middle", 999 * 1024);  // 999 KB
  F_SONDRL& w = Window();
  Search("*.*", root);
  ASSERT_TRUE(w.lvErg()->isVisible());
  QHeaderView* header = w.lvErg()->header();
  ASSERT_EQ(header->model()->headerData(2, Qt::Horizontal).toString(), "Größe");
  auto clickSize = [&] {
    // Apart in time, so that two clicks are no double click.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + header->sectionSize(2) / 2,
                             header->height() / 2),
                      QApplication::doubleClickInterval() + 1);
  };
  clickSize();
  EXPECT_EQ(Rows(), (std::vector<std::string>{root + "/small", root + "/middle", root + "/big"}));
  clickSize();
  EXPECT_EQ(Rows(), (std::vector<std::string>{root + "/big", root + "/middle", root + "/small"}));
}

}  // namespace
