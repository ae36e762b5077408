/*
 * Drives the ResultList widget inside a real 600x300 window, with the German locale: its image
 * list and styles, its six columns, the rows built from found entries, row icons, sorting by
 * header clicks, opening a row by double-click, and copying every path to the clipboard. A
 * message-box hook records each message as "title: text", so tests can check what the user would
 * be told without a dialog blocking. Header clicks are sent as signals, and rows are read back
 * through the 1-based ListItems collection. OneLineText, which turns line breaks in names into a
 * mark, is checked at the end.
 */
#include "search/results/ResultList.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTest>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <filesystem>

#include "platform/gui/ImageList.h"
#include "platform/gui/ShellExecute.h"
#include "platform/gui/SystemIcons.h"
#include "platform/gui/OneLineText.h"
#include "support/listview/RowIcons.h"
#include "support/listview/SystemImageLists.h"
#include "tests/common/TestDir.h"
#include "tests/common/UrlCatcher.h"
#include "tests/platform/gui/GuiTestApp.h"

namespace {

using platform::ListView;

class ResultListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The GUI test application has to exist before any widget is created below.
    GuiTestApp();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    window = std::make_unique<QWidget>();
    results = std::make_unique<ResultList>(window.get());
    lv = results->lvErg();
    // All width checks in the column test are computed from this 600-pixel width.
    lv->setGeometry(0, 0, 600, 300);
    window->resize(600, 300);
    window->show();
    results->InitResultList();
    results->CreateResultColumns();
    // The hook captures this, so TearDown removes it before the fixture is destroyed.
    platform::SetMessageBoxHook([this](const std::string& t, const std::string& m) { messages.push_back(t + ": " + m); });
  }
  void TearDown() override { platform::SetMessageBoxHook(nullptr); }
  // Items are 1-based, and SubItem(0) is the first column, the name.
  std::vector<std::string> Column(int c) {
    std::vector<std::string> out;
    for (int i = 1; i <= lv->ListItems().Count(); ++i) out.push_back(lv->ListItems().Item(i).SubItem(c).toStdString());
    return out;
  }
  // The click is emitted as a signal instead of a mouse press. Header indexes are 1-based, like
  // the captions.
  void ClickHeader(int index) { emit lv->ColumnClick(lv->ColumnHeaders().Item(index)); }
  // The point is taken in column 1 so that it falls on a cell of the row and not on its icon.
  QPoint RowPoint(int row) { return lv->visualRect(lv->model()->index(row, 1)).center(); }

  std::unique_ptr<QWidget> window;
  std::unique_ptr<ResultList> results;
  ListView* lv = nullptr;
  TestDir dir;
  std::vector<std::string> messages;
};

TEST_F(ResultListTest, SetUpSharesTheSystemIconsAndSelectsWholeRows) {
  EXPECT_EQ(lv->SmallIcons(), platform::SystemImageList(true));
  EXPECT_TRUE(lv->WindowStyle() & platform::LVS_SHAREIMAGELISTS);
  EXPECT_TRUE(lv->ExtendedStyle() & platform::LVS_EX_FULLROWSELECT);
}

// Width() is counted at 15 units per pixel, so a third of the 600-pixel list is 600 * 15 / 3 =
// 3000. A width of -1 marks the date column, which is checked in pixels instead.
TEST_F(ResultListTest, SixColumnsWithCaptionsAlignmentsAndWidths) {
  auto cols = lv->ColumnHeaders();
  ASSERT_EQ(cols.Count(), 6);
  const char* captions[] = {"Dateiname", "In Ordner", "Größe", "Typ", "Geändert am", "Attr"};
  const double third = 600 * 15.0 / 3;
  // "Geändert am" (-1) is as wide as its "DD-MM-YYYY  HH:NN:SS" needs, at least the default.
  const double widths[] = {third, third, lv->header()->defaultSectionSize() * 15.0, third, -1, 500};
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(cols.Item(i).Text().toStdString(), captions[i - 1]);
    if (widths[i - 1] < 0) {
      EXPECT_GE(lv->header()->sectionSize(i - 1),
                std::max(lv->header()->defaultSectionSize(),
                         QFontMetrics(lv->font()).horizontalAdvance("00-00-0000  00:00:00")));
    } else {
      EXPECT_NEAR(cols.Item(i).Width(), widths[i - 1], 15) << i;
    }
    EXPECT_EQ(cols.Item(i).Alignment(), i == 3 ? platform::ColumnAlign::Right : platform::ColumnAlign::Left);
  }
  // Calling CreateResultColumns a second time must not add columns.
  results->CreateResultColumns();
  EXPECT_EQ(cols.Count(), 6);
}

TEST_F(ResultListTest, RowsShowTheirCellsAndKeepTheirPath) {
  std::string file = dir.File("docs/Rechnung.txt", std::string(2048, 'x'));
  std::string folder = dir.Folder("docs/Archiv");
  results->AddResultRow(dirreader::FoundEntry::FromTyp(file, 0));
  results->AddResultRow(dirreader::FoundEntry::FromTyp(folder + "/", 1));
  results->AddResultRow(dirreader::FoundEntry::FromTyp(dir.Path("docs/weg.txt"), 0));  // vanished before it was shown
  ASSERT_EQ(lv->ListItems().Count(), 3);
  platform::ListItem f = lv->ListItems().Item(1), d = lv->ListItems().Item(2), gone = lv->ListItems().Item(3);
  EXPECT_EQ(f.Text().toStdString(), "Rechnung.txt");
  EXPECT_EQ(f.Tag(), file);
  EXPECT_EQ(f.SubItem(1).toStdString(), dir.Path("docs/"));
  EXPECT_EQ(f.SubItem(2).toStdString(), "2 KB");
  EXPECT_EQ(f.SubItem(3).toStdString(), "Einfaches Textdokument");
  // 20 is the length of "DD-MM-YYYY  HH:NN:SS", with its two blanks.
  EXPECT_EQ(f.SubItem(4).size(), 20);
  EXPECT_EQ(f.SubItem(5).toStdString(), "A");
  EXPECT_EQ(d.Text().toStdString(), "Archiv");
  EXPECT_EQ(d.Tag(), folder);
  EXPECT_EQ(d.SubItem(2).toStdString(), "0 KB");
  EXPECT_EQ(d.SubItem(3).toStdString(), " Ordner");
  EXPECT_NE(d.SmallIcon(), f.SmallIcon());
  // The file vanished before its row was shown, so the cells fall back to the proper-cased name
  // and the extension type, and the time and attributes stay empty.
  EXPECT_EQ(gone.Text().toStdString(), "Weg.txt");
  EXPECT_EQ(gone.SubItem(3).toStdString(), "TXT Datei");
  EXPECT_EQ(gone.SubItem(4).toStdString(), "");
  EXPECT_EQ(gone.SubItem(5).toStdString(), "");
}

TEST_F(ResultListTest, RowIconsAndOverlaysAreThoseOfTheirPaths) {
  std::string folder = dir.Folder("docs/Archiv");
  struct Case {
    std::string path;
    int typ;
  } cases[] = {
      {dir.File("docs/brief.txt", "x"), 0},
      {folder + "/", 1},
      {dir.Symlink(dir.Path("docs/brief.txt"), "docs/verweis.txt"), 0},
      {dir.Symlink(folder, "docs/ordnerverweis") + "/", 1},
      {dir.Path("docs/weg.pdf"), 0},
  };
  // A separate list view that shares the same system image list gives the icon and overlay that
  // SetRowIcon picks for each row's path. The row has to match that icon and overlay.
  platform::ListView scratch;
  AttachSystemImageList(&scratch, false);
  for (const Case& c : cases) {
    results->AddResultRow(dirreader::FoundEntry::FromTyp(c.path, c.typ));
    platform::ListItem row = lv->ListItems().Item(lv->ListItems().Count());
    platform::ListItem expected = scratch.ListItems().Add(QStringLiteral("x"));
    int index = 0;
    SetRowIcon(&scratch, expected, row.Tag(), 0, c.typ == 1, index);
    EXPECT_EQ(row.SmallIcon(), expected.SmallIcon()) << c.path;
    EXPECT_EQ(row.Overlay(), expected.Overlay()) << c.path;
  }
  // Row 3 is the link to a file.
  EXPECT_EQ(lv->ListItems().Item(3).Overlay(), 2);  // the link's arrow
}

// The size column has its own sort: each click flips only that column's direction, and the list's
// Sorted() stays off. The name column uses the control's own sort instead, which turns Sorted()
// on.
TEST_F(ResultListTest, HeaderClicksAlternateEachColumnOnItsOwn) {
  for (auto [name, kb] : {std::pair{"b.txt", 1234}, {"a.txt", 999}, {"c.txt", 0}})
    results->AddResultRow(dirreader::FoundEntry::FromTyp(dir.SparseFile(name, kb * 1024LL), 0));
  ClickHeader(3);  // Größe, first click: ascending
  EXPECT_EQ(Column(2), (std::vector<std::string>{"0 KB", "999 KB", "1.234 KB"}));
  EXPECT_FALSE(lv->Sorted());
  ClickHeader(1);  // Dateiname: the control's own sort, ascending
  EXPECT_EQ(Column(0), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
  EXPECT_TRUE(lv->Sorted());
  ClickHeader(3);  // Größe again: descending, whatever the name column did
  EXPECT_EQ(Column(2), (std::vector<std::string>{"1.234 KB", "999 KB", "0 KB"}));
  // SortOrders is indexed from 0. The name column holds 1 after one click, and the size column
  // holds 0 after its second click.
  EXPECT_EQ(results->SortOrders()[0], 1);
  EXPECT_EQ(results->SortOrders()[2], 0);
  ClickHeader(1);  // Dateiname: descending; rows added later go to their place
  // A row added while the control's sort is on goes straight to its sorted place, between c.txt
  // and b.txt.
  results->AddResultRow(dirreader::FoundEntry::FromTyp(dir.File("bb.txt"), 0));
  EXPECT_EQ(Column(0), (std::vector<std::string>{"c.txt", "bb.txt", "b.txt", "a.txt"}));
}

TEST_F(ResultListTest, DateColumnSortsByTime) {
  const char* names[] = {"neu.txt", "alt.txt", "mitte.txt"};
  const long long times[] = {1104537599, 1072915200, 1090000000};
  for (int i = 0; i < 3; ++i) {
    dir.File(names[i], "x");
    dir.SetTime(names[i], times[i]);
    results->AddResultRow(dirreader::FoundEntry::FromTyp(dir.Path(names[i]), 0));
  }
  // The date column sorts by the file time: ascending on the first click and descending on the
  // second.
  ClickHeader(5);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"alt.txt", "mitte.txt", "neu.txt"}));
  ClickHeader(5);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"neu.txt", "mitte.txt", "alt.txt"}));
}

TEST_F(ResultListTest, DoubleClickOpensTheRowUnderThePointerOnly) {
  UrlCatcher catcher;
  const std::string odd = dir.File(std::string("r\xe9sum\xe9.txt", 10), "x");
  results->AddResultRow(dirreader::FoundEntry::FromTyp(odd, 0));
  // This double-click lands in the empty space below the only row, so it must neither select a row
  // nor open anything.
  QTest::mouseDClick(lv->viewport(), Qt::LeftButton, {}, QPoint(20, lv->viewport()->height() - 3));
  EXPECT_TRUE(results->CurrentItem().IsNothing());
  EXPECT_TRUE(catcher.urls.empty());
  QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, RowPoint(0));
  QTest::mouseDClick(lv->viewport(), Qt::LeftButton, {}, RowPoint(0));
  EXPECT_EQ(results->CurrentItem().Tag(), odd);
  ASSERT_EQ(catcher.urls.size(), 1u);
  // The bytes of the name are percent-encoded one by one in the opened URL.
  EXPECT_TRUE(catcher.urls[0].toEncoded().endsWith("/r%E9sum%E9.txt"));
  EXPECT_TRUE(messages.empty());
  // A file that has gone opens nothing and says so, with its path; a folder likewise.
  std::remove(odd.c_str());
  QTest::mouseDClick(lv->viewport(), Qt::LeftButton, {}, RowPoint(0));
  EXPECT_EQ(catcher.urls.size(), 1u);
  ASSERT_EQ(messages.size(), 1u);
  // The title is "Öffnen", and the path in the message is decoded the way QFile decodes file
  // names.
  EXPECT_EQ(messages[0], "Öffnen: Die Datei ist nicht mehr da:\n" + QFile::decodeName(QByteArray::fromStdString(odd)).toStdString());
  EXPECT_EQ(ShellOpen(window.get(), odd, "", platform::SW_SHOWNORMAL), platform::SE_ERR_FNF);
  const std::string folder = dir.Folder("ordner") + "/";
  std::filesystem::remove(folder);
  EXPECT_EQ(OpenRowFile(window.get(), folder), platform::SE_ERR_FNF);
  ASSERT_EQ(messages.size(), 2u);
  // The folder message shows the path as it was handed in, trailing "/" included.
  EXPECT_EQ(messages[1], "Öffnen: Der Ordner ist nicht mehr da:\n" + folder);
}

// Each path ends with LF, the line end of the platform: pasted into a terminal, a CR would become
// part of the name.
TEST_F(ResultListTest, CopyPutsEveryPathEndingInLfOnTheClipboard) {
  // Even with an empty list the clipboard is written and the message is shown. Every later call
  // shows the message again, as the second count checks.
  results->CopyPathsToClipboard();
  EXPECT_EQ(QApplication::clipboard()->text(), QString());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Ergebnis: Dateiliste in Zwischenablage kopiert !");
  std::string a = dir.File("a.txt"), b = dir.Folder("b");
  results->AddResultRow(dirreader::FoundEntry::FromTyp(a, 0));
  results->AddResultRow(dirreader::FoundEntry::FromTyp(b + "/", 1));
  results->CopyPathsToClipboard();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), a + "\n" + b + "\n");
  EXPECT_EQ(messages.size(), 2u);
}

// Every character that would start a new line is shown as the mark; everything else stays.
TEST(OneLineTextTest, LineBreaksBecomeAMark) {
  // CRLF becomes two marks, one for each character. The vertical tab, the form feed and the three
  // Unicode line and paragraph breaks are marked too, while tabs, blanks and a mark already in the
  // text stay as they are.
  struct Case {
    const char16_t* text;
    const char16_t* shown;
  } cases[] = {
      {u"zwei\nzeilen.txt", u"zwei⏎zeilen.txt"},
      {u"alt\rmac", u"alt⏎mac"},
      {u"win\r\ndows", u"win⏎⏎dows"},
      {u"\v\f\u0085\u2028\u2029", u"⏎⏎⏎⏎⏎"},
      {u"Tab\tund Leerzeichen ⏎", u"Tab\tund Leerzeichen ⏎"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OneLineText(QString::fromUtf16(c.text)), QString::fromUtf16(c.shown))
        << QString::fromUtf16(c.text).toStdString();
  }
}

}  // namespace
