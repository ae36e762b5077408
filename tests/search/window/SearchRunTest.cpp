// End to end: the real window searches fixture trees headless, from the Start button to the final
// status line.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <fcntl.h>
#include <sys/resource.h>

#include <algorithm>
#include <ctime>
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

  // A name without wildcards that nothing has: the hint comes last; a name that is there gets none.
  Search("rechnung", docs);
  EXPECT_EQ(Status(), "0 Dateien gefunden – meinten Sie *rechnung*?");
  Search("rechnung;*.none", docs);
  EXPECT_EQ(Status(), "0 Dateien gefunden – meinten Sie *rechnung*;*.none?");
  Search("a.txt", docs);
  EXPECT_EQ(Status(), "1 Dateien gefunden");
}

// The status line shows a folder's name as it is: a folder named <b>bold</b> is no markup.
TEST_F(SearchRunTest, TheStatusLineShowsFolderNamesAsPlainText) {
  const std::string root = m_tree.Folder("<b>bold</b>");
  m_tree.File("<b>bold</b>/sub/x.txt");
  F_SONDRL& w = Window();
  QString shown;
  Qt::TextFormat format = Qt::RichText;
  DuringWalk(
      [&] {
        shown = w.lblStat()->text();
        format = w.lblStat()->textFormat();
      },
      [&] { return w.lblStat()->text().contains("<b>bold</b>"); });
  Search("*.*", root);
  EXPECT_EQ(shown.toStdString().rfind(root + "/", 0), 0u) << shown.toStdString();
  EXPECT_EQ(format, Qt::PlainText);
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
    EXPECT_EQ(RowNamesUnder(root), c.names);
    EXPECT_EQ(Status(), std::to_string(c.names.size()) + " Dateien gefunden");
  }
}

// "normaler Text" finds a word in every form a Linux or Windows file holds it in, with and without
// "Groß-/Kleinschreibung"; "Unicode" finds its 16-bit form. The stored bytes are written out so
// that no editor's normalization changes them.
TEST_F(SearchRunTest, NormalTextFindsTheWordInEveryFormAFileHoldsIt) {
  const std::string root = m_tree.Folder("f");
  m_tree.File("f/cp1252.txt", "Gr\xF6\xDF" "e");
  m_tree.File("f/nfc.txt", "Gr\xC3\xB6\xC3\x9F" "e");
  m_tree.File("f/nfd.txt", "Gro\xCC\x88\xC3\x9F" "e");
  m_tree.File("f/upper-nfd.txt", "GRO\xCC\x88\xC3\x9F" "E");
  m_tree.File("f/utf16.txt", std::string("G\0r\0\xF6\0\xDF\0e\0", 10));
  m_tree.File("f/grosse.txt", "GROSSE");
  const std::string groesse = "Gr\xC3\xB6\xC3\x9F" "e";

  struct Case {
    int option;
    bool caseSensitive;
    std::set<std::string> names;
  } cases[] = {
      {0, true, {"cp1252.txt", "nfc.txt", "nfd.txt"}},
      {0, false, {"cp1252.txt", "nfc.txt", "nfd.txt", "upper-nfd.txt"}},
      {1, true, {"utf16.txt"}},
  };
  F_SONDRL& w = Window();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("option ") + std::to_string(c.option) + (c.caseSensitive ? " exact" : ""));
    w.optA(c.option)->setChecked(true);
    w.chkBin()->setChecked(c.caseSensitive);
    Search("*.*", root, groesse);
    EXPECT_EQ(RowNamesUnder(root), c.names);
    EXPECT_EQ(Status(), std::to_string(c.names.size()) + " Dateien gefunden");
  }
}

// The limit counts rows, not reported entries: in the text search only four of five entries become
// rows, and the list still fills to exactly 1499.
TEST_F(SearchRunTest, RowLimitStopsAt1499RowsWithOneMessage) {
  const std::string root = m_tree.Folder("many");
  for (int i = 0; i < 2000; ++i)
    m_tree.File("many/f" + std::to_string(i) + ".dat", i % 5 == 0 ? "leer" : "ein Treffer");
  for (const char* text : {"", "treffer"}) {
    SCOPED_TRACE(std::string("text '") + text + "'");
    MessageRecorder messages;
    Search("*.dat", root, text);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].first, "Suche");
    EXPECT_EQ(messages.Messages()[0].second, "Maximale Anzahl Dateien überschritten !");
    EXPECT_EQ(Rows().size(), 1499u);
    EXPECT_EQ(Status(), "1499 Dateien gefunden");
    if (*text) {
      for (const std::string& row : Rows())
        ASSERT_NE(std::stoi(row.substr(root.size() + 2)) % 5, 0) << row << " holds no hit";
    }
  }
  // The next run starts afresh and shows the message again.
  MessageRecorder messages;
  Search("*.dat", root);
  EXPECT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(Rows().size(), 1499u);
}

// Stop in the middle of a walk: no row comes after it, also not from the later patterns of a ";"
// list, and the status line shows the rows found so far.
TEST_F(SearchRunTest, StopDuringARunEndsTheWalkWithTheCountSoFar) {
  const std::string root = m_tree.Folder("deep");
  for (int d = 0; d < 40; ++d)
    for (const char* f : {"f1.a", "f2.a", "f3.a", "f4.b", "f5.b"})
      m_tree.File("deep/d" + std::to_string(d) + "/" + f);
  F_SONDRL& w = Window();
  for (const char* pattern : {"*.*", "*.a;*.b"}) {
    SCOPED_TRACE(pattern);
    size_t rowsAtStop = 0;
    DuringWalk(
        [&] {
          QTest::mouseClick(w.cmdStop(), Qt::LeftButton);
          rowsAtStop = Rows().size();
        },
        [&] { return Rows().size() >= 7; });
    Search(pattern, root);
    EXPECT_TRUE(w.AD().Cancel());
    EXPECT_GE(rowsAtStop, 7u);
    EXPECT_EQ(Rows().size(), rowsAtStop) << "no row after Stop";
    if (std::string(pattern) != "*.*") {
      for (const std::string& row : Rows()) EXPECT_EQ(row.back(), 'a') << "the second pattern never ran";
    }
    EXPECT_EQ(Status(), std::to_string(rowsAtStop) + " Dateien gefunden");
    EXPECT_TRUE(w.cmdStart()->isEnabled());
    EXPECT_FALSE(w.cmdStop()->isEnabled());
  }
}

// Stop, New search and closing end a run also in the middle of one large file: the file is given
// up where the content test stands and is not listed, although its last bytes hold the text. The
// file is 8 GiB (sparse), so the run could not have read it to its end.
TEST_F(SearchRunTest, StopNewSearchAndCloseEndTheTestOfALargeFile) {
  const long long size = 8LL << 30;
  const std::string root = m_tree.Folder("large");
  const std::string big = m_tree.SparseFile("large/big.dat", size);
  m_tree.WriteAt("large/big.dat", size - 10, "Rechnung");
  for (const RunEnding& c : RunEndings()) {
    SCOPED_TRACE(c.action);
    F_SONDRL& w = Reopen();
    bool acted = false;
    DuringWalk(
        [&] {
          c.act(w);
          acted = true;
        },
        [&] { return IsOpenHere(big); });
    Search("*.dat", root, "rechnung");
    EXPECT_TRUE(acted) << "the action came while the file was read";
    EXPECT_TRUE(Rows().empty()) << "the file was given up before its end";
    EXPECT_FALSE(w.Running());
    EXPECT_TRUE(w.cmdStart()->isEnabled());
    EXPECT_FALSE(w.cmdStop()->isEnabled());
    EXPECT_EQ(w.isVisible(), !c.closes);
  }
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
  size_t rowsAtNew = 0;
  DuringWalk(
      [&] {
        w.cmdNew()->click();
        rowsAtNew = Rows().size();
      },
      [&] { return !Rows().empty(); });
  w.chkSubDir()->setChecked(true);
  Search("*.txt", root);
  EXPECT_TRUE(w.AD().Cancel());
  EXPECT_GE(rowsAtNew, 1u);
  EXPECT_EQ(Rows().size(), rowsAtNew) << "no row after New search";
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
    size_t rowsAtClose = 0;
    auto closeNow = [&] {
      w.close();
      rowsAtClose = Rows().size();
      visibleAfterClose = w.isVisible();
      savedAtClose = ReadIniValue(w.SettingsIniFile(), "Last", "FN", "") == "*.txt";
    };
    if (beforeWalk) QTimer::singleShot(0, closeNow);  // runs in the yield of the expanding layout
    else DuringWalk(closeNow, [&] { return !Rows().empty(); });
    Search("*.txt", root, "");
    EXPECT_TRUE(visibleAfterClose) << "the window waits for the run to unwind";
    EXPECT_TRUE(savedAtClose);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.Running());
    EXPECT_EQ(Rows().size(), rowsAtClose) << "no row after closing";
    if (beforeWalk) EXPECT_EQ(rowsAtClose, 0u);
    else EXPECT_GE(rowsAtClose, 1u);
    EXPECT_EQ(ReadIniValue(w.SettingsIniFile(), "Last", "PT", ""), root);
    EXPECT_EQ(ends.count(), w.IsMainWindow() ? 1 : 0);
    ReadIniValue(w.SettingsIniFile(), "Last", "FN", "");
    WriteIniValue(w.SettingsIniFile(), "Last", "FN", "-");
  }
}

// "Größe" and "Geändert am" sort by value, not by their text: 999 KB before 1.205 KB, and dates
// whose text sorts the other way (01-02-2025 before 02-01-2024 as text).
TEST_F(SearchRunTest, HeaderClickSortsSizeAndDateByValueAscendingThenDescending) {
  const std::string root = m_tree.Folder("s");
  m_tree.SparseFile("s/small", 2048);         // 2 KB
  m_tree.SparseFile("s/big", 1234567);       // 1.205 KB
  m_tree.SparseFile("s/middle", 999 * 1024);  // 999 KB
  m_tree.SparseFile("s/empty", 0);            // 0 KB
  // Noon UTC: the same day in every time zone.
  auto day = [](int d, int m, int y) {
    std::tm t{};
    t.tm_mday = d;
    t.tm_mon = m - 1;
    t.tm_year = y - 1900;
    t.tm_hour = 12;
    return static_cast<long long>(timegm(&t));
  };
  m_tree.SetTime("s/small", day(1, 2, 2025));
  m_tree.SetTime("s/big", day(2, 1, 2024));
  m_tree.SetTime("s/middle", day(15, 3, 2023));
  m_tree.SetTime("s/empty", day(10, 6, 2024));
  F_SONDRL& w = Window();
  w.chkSubDir()->setChecked(false);
  Search("*.*", root);
  ASSERT_TRUE(w.lvErg()->isVisible());
  QHeaderView* header = w.lvErg()->header();
  const struct {
    int column;
    const char* caption;
    std::vector<std::string> ascending;
  } cases[] = {
      {2, "Größe", {"empty", "small", "middle", "big"}},
      {4, "Geändert am", {"middle", "big", "empty", "small"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    ASSERT_EQ(header->model()->headerData(c.column, Qt::Horizontal).toString(), c.caption);
    auto click = [&] {
      // Apart in time, so that two clicks are no double click.
      QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                        QPoint(header->sectionViewportPosition(c.column) + header->sectionSize(c.column) / 2,
                               header->height() / 2),
                        QApplication::doubleClickInterval() + 1);
    };
    std::vector<std::string> expected;
    for (const std::string& name : c.ascending) expected.push_back(root + "/" + name);
    click();
    EXPECT_EQ(Rows(), expected);
    click();
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(Rows(), expected);
  }
}

}  // namespace

namespace {

// Lowers the process's descriptor limit so that `spare` descriptors can still be opened, for one
// scope.
class FewDescriptors {
 public:
  explicit FewDescriptors(rlim_t spare) {
    getrlimit(RLIMIT_NOFILE, &m_before);
    // New descriptors take the lowest free numbers: the limit goes right below the free one
    // after the spare ones.
    rlim_t free = 0, limit = m_before.rlim_cur;
    for (rlim_t fd = 0; fd < std::min<rlim_t>(m_before.rlim_cur, 65536); ++fd) {
      if (fcntl(static_cast<int>(fd), F_GETFD) == -1 && ++free > spare) {
        limit = fd;
        break;
      }
    }
    rlimit few = m_before;
    few.rlim_cur = limit;
    setrlimit(RLIMIT_NOFILE, &few);
  }
  ~FewDescriptors() { setrlimit(RLIMIT_NOFILE, &m_before); }

 private:
  rlimit m_before{};
};

// Where the system has no descriptors left for the walk, the window lists what it found and the
// status line says that the search stopped short, and where; a partial result never looks whole.
TEST_F(SearchRunTest, AWalkCutShortByTheSystemSaysSo) {
  const std::string root = m_tree.Folder("tief");
  std::string chain = "tief";
  for (int i = 0; i < 6; ++i) {
    chain += "/ebene";
    m_tree.File(chain + "/datei.txt", "x");
  }
  F_SONDRL& w = Window();
  // Whole with descriptors to spare; that search also lets the window set up what it opens once.
  Search("*.*", root);
  EXPECT_EQ(Status(), "12 Dateien gefunden");
  {
    FewDescriptors few(1);  // the start folder, and nothing below it
    Search("*.*", root);
  }
  // What it found before it stopped is listed; where it stopped is below the start folder.
  const std::string status = Status();
  const std::string said = " Dateien gefunden, Suche abgebrochen: zu wenig Dateideskriptoren oder Speicher bei " + root + "/";
  EXPECT_NE(status.find(said), std::string::npos) << status;
  EXPECT_EQ(status.substr(0, status.find(' ')), std::to_string(Rows().size())) << status;
  EXPECT_LT(Rows().size(), 12u);
  EXPECT_TRUE(w.cmdStart()->isEnabled());
}

}  // namespace
