// The preview pane "Fundstellen" in the window: shown and hidden by F3 and its button and kept so,
// the places of the selected row's file found in the background under its path, a new selection
// that drops the old one's places, F4 through the hits and round, the notes without a text search,
// for a changed file and for one that is gone, and a double click that opens the file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QSplitter>
#include <QTextBlock>
#include <QTest>
#include <QCheckBox>
#include <chrono>
#include <filesystem>
#include <thread>

#include "extract/helper/HelperClient.h"
#include "search/window/PlaceTexts.h"
#include "search/window/PlacesPane.h"
#include "search/window/PlacesPreview.h"
#include "tests/common/UrlCatcher.h"
#include "search/window/PictureBox.h"
#include "search/window/StatusLine.h"
#include "tests/search/window/WindowFixture.h"

namespace {

class PlacesPaneTest : public WindowFixture {
 protected:
  window::PlacesPreview& Preview() { return Window().Places(); }
  window::PlacesPane* Pane() { return Preview().Pane(); }
  QString Note() { return Pane()->CountLine()->text(); }

  // Selects only the row of path (by its Tag), with the keyboard focus on it.
  void SelectRow(const std::string& path) {
    platform::ListView* list = Window().lvErg();
    auto items = list->ListItems();
    bool found = false;
    for (int i = 1; i <= items.Count(); ++i) {
      const bool it = items.Item(i).Tag() == path;
      items.Item(i).SetSelected(it);
      if (it) list->selectionModel()->setCurrentIndex(list->model()->index(i - 1, 0), QItemSelectionModel::NoUpdate);
      found |= it;
    }
    EXPECT_TRUE(found) << "no row " << path;
  }
  // Waits until the pane's note no longer says it is still reading (or says something else).
  bool WaitUntilRead() {
    return QTest::qWaitFor([this] { return !Note().isEmpty() && !Note().endsWith(QStringLiteral("…")); }, 10000);
  }
  // What Ctrl+A, Ctrl+C in the pane put on the clipboard.
  std::string CopiedAll() {
    QPlainTextEdit* text = Pane()->TextView();
    QApplication::clipboard()->clear();
    text->setFocus();
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    return QApplication::clipboard()->text().toStdString();
  }
  // The lines of the pane's text: what Ctrl+A, Ctrl+C copy after the file's path, which comes first.
  std::string CopiedText() {
    const std::string all = CopiedAll();
    if (all.empty()) return all;
    const std::string heading = Pane()->File() + "\n";
    EXPECT_EQ(all.substr(0, heading.size()), heading) << "the copy starts with the path";
    return all.substr(std::min(all.size(), heading.size()));
  }
  // The pane shown without context lines, a run for text in the file's folder and its row
  // selected: false when its places were not read in time.
  bool ShowHitsOf(const std::string& file, const std::string& text) {
    Preview().SetWanted(true);
    Pane()->ContextBox()->setValue(0);
    Search("*.txt", file.substr(0, file.rfind('/')), text);
    SelectRow(file);
    return WaitUntilRead();
  }
  // F4 (with Shift: Shift+F4) in the result list.
  void Press(Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Window().lvErg(), Qt::Key_F4, modifiers);
  }

  TestDir m_tree;
};

// F3 and the button show and hide the pane; it is hidden by default, hidden while the window is
// collapsed, kept over a restart, and nothing is read for a row while it is hidden.
TEST_F(PlacesPaneTest, F3AndTheButtonShowAndHideThePaneAndTheChoiceIsKept) {
  const std::string file = m_tree.File("f/a.txt", "eins\nzwei Nadel\ndrei\n");
  F_SONDRL& w = Window();
  EXPECT_FALSE(Preview().Wanted());
  EXPECT_FALSE(Pane()->isVisible());
  EXPECT_FALSE(w.cmdPlaces()->toolTip().isEmpty());

  QTest::keyClick(&w, Qt::Key_F3);
  EXPECT_TRUE(Preview().Wanted());
  EXPECT_FALSE(Pane()->isVisible()) << "the collapsed window shows no pane";
  QTest::keyClick(&w, Qt::Key_F3);
  EXPECT_FALSE(Preview().Wanted());

  Search("*.txt", m_tree.Path("f"), "nadel");
  SelectRow(file);
  Settle();
  EXPECT_FALSE(Pane()->isVisible());
  EXPECT_EQ(Pane()->PlaceCount(), 0u) << "nothing is read for a hidden pane";

  // F3 wherever the focus is in the window, here in the name line.
  Editor(w.txtFnam())->setFocus();
  QTest::keyClick(Editor(w.txtFnam()), Qt::Key_F3);
  EXPECT_TRUE(Pane()->isVisible());
  EXPECT_TRUE(w.cmdPlaces()->isChecked());
  ASSERT_TRUE(WaitUntilRead());
  EXPECT_EQ(Pane()->PlaceCount(), 1u);
  // The pane lies between the list and the status line, in the list's old place.
  EXPECT_LE(Pane()->mapTo(w.Cont(), QPoint(0, Pane()->height())).y(), w.lblStat()->y());
  EXPECT_GT(Pane()->mapTo(w.Cont(), QPoint(0, 0)).y(), w.lvErg()->mapTo(w.Cont(), QPoint(0, 0)).y());

  w.cmdNew()->click();
  Settle();
  EXPECT_FALSE(Pane()->isVisible()) << "collapsed again";

  F_SONDRL& again = Reopen();
  EXPECT_TRUE(again.Places().Wanted()) << "the choice is kept in the settings file";
  QTest::mouseClick(again.cmdPlaces(), Qt::LeftButton);
  EXPECT_FALSE(again.Places().Wanted());
  EXPECT_FALSE(Reopen().Places().Wanted());
}

// A selected row shows every hit line of its file with its line number, the hits and one line of
// context around each, and the count; the context setting is kept.
TEST_F(PlacesPaneTest, TheSelectedRowShowsItsHitLinesWithContextAndCount) {
  const std::string file = m_tree.File("f/brief.txt", "Anrede\nerste Mahnung\nText\nmehr\nZWEITE MAHNUNG\nGruss\n");
  Preview().SetWanted(true);
  Search("*.txt", m_tree.Path("f"), "mahnung");
  SelectRow(file);
  ASSERT_TRUE(WaitUntilRead());
  EXPECT_EQ(Note().toStdString(), "2 Fundstellen");
  EXPECT_EQ(CopiedText(),
            "     1- Anrede\n"
            "     2: erste Mahnung\n"
            "     3- Text\n"
            "     4- mehr\n"
            "     5: ZWEITE MAHNUNG\n"
            "     6- Gruss");
  EXPECT_EQ(Pane()->HitCount(), 2);

  Pane()->ContextBox()->setValue(0);
  ASSERT_TRUE(WaitUntilRead());
  EXPECT_EQ(CopiedText(), "     2: erste Mahnung\n     5: ZWEITE MAHNUNG");
  EXPECT_EQ(Reopen().Places().ContextLines(), 0u);
}

// More than the most places: the first 1000 are shown and the count says so.
TEST_F(PlacesPaneTest, AFileWithMoreThanAThousandHitLinesShowsTheFirstThousand) {
  std::string text;
  for (int i = 0; i < 1500; ++i) text += "Treffer " + std::to_string(i) + "\n";
  const std::string file = m_tree.File("f/viele.txt", text);
  Preview().SetWanted(true);
  Search("*.txt", m_tree.Path("f"), "treffer");
  SelectRow(file);
  ASSERT_TRUE(WaitUntilRead());
  EXPECT_EQ(Note().toStdString(), "mehr als 1000 Fundstellen – die ersten 1000 gezeigt");
  EXPECT_EQ(Pane()->PlaceCount(), 1000u);
}

// A new selection drops what the old one found: the old file's places never appear for the new
// row, whether the old work had begun to show or not.
TEST_F(PlacesPaneTest, ANewSelectionNeverShowsTheOldRowsPlaces) {
  std::string big;
  for (int i = 0; i < 200000; ++i) big += "zeile mit wort aus alt\n";
  const std::string oldFile = m_tree.File("f/alt.txt", big);
  const std::string newFile = m_tree.File("f/neu.txt", "wort aus neu\n");
  Preview().SetWanted(true);
  Search("*.txt", m_tree.Path("f"), "wort");

  // At once, before the old work could post anything.
  SelectRow(oldFile);
  SelectRow(newFile);
  ASSERT_TRUE(WaitUntilRead());
  EXPECT_EQ(CopiedText(), "     1: wort aus neu");

  // With the old work's batches posted but not yet taken: the window thread sleeps meanwhile.
  SelectRow(oldFile);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  SelectRow(newFile);
  ASSERT_TRUE(WaitUntilRead());
  EXPECT_EQ(Pane()->PlaceCount(), 1u) << Note().toStdString();
  EXPECT_EQ(CopiedText().substr(0, 40), "     1: wort aus neu");

  // After the old work has begun to show its places.
  SelectRow(oldFile);
  ASSERT_TRUE(QTest::qWaitFor([this] { return Pane()->PlaceCount() > 0; }, 10000));
  SelectRow(newFile);
  ASSERT_TRUE(WaitUntilRead());
  EXPECT_EQ(Pane()->PlaceCount(), 1u) << Note().toStdString();
  EXPECT_EQ(CopiedText().substr(0, 40), "     1: wort aus neu");
}

// F4 and Shift+F4 go through the hits while the focus is in the list or the pane; in an input line
// F4 keeps its own meaning.
TEST_F(PlacesPaneTest, F4AndShiftF4MoveThroughTheHitsFromTheListOrThePane) {
  F_SONDRL& w = Window();
  ASSERT_TRUE(ShowHitsOf(m_tree.File("f/a.txt", "x ab ab\ny\nab\n"), "ab"));
  ASSERT_EQ(Pane()->HitCount(), 3);
  EXPECT_EQ(Pane()->CurrentHit(), -1);

  w.lvErg()->setFocus();
  QTest::keyClick(w.lvErg(), Qt::Key_F4);
  EXPECT_EQ(Pane()->CurrentHit(), 0);
  QTest::keyClick(w.lvErg(), Qt::Key_F4);
  QTest::keyClick(w.lvErg(), Qt::Key_F4);
  EXPECT_EQ(Pane()->CurrentHit(), 2);
  QPlainTextEdit* text = Pane()->TextView();
  text->setFocus();
  QTest::keyClick(text, Qt::Key_F4, Qt::ShiftModifier);
  EXPECT_EQ(Pane()->CurrentHit(), 1);
  // The current hit is where the pane's cursor stands: "ab" at the second hit of line 1.
  EXPECT_EQ(text->textCursor().block().text().mid(text->textCursor().positionInBlock(), 2), "ab");
  EXPECT_EQ(text->textCursor().block().blockNumber(), 0);

  QWidget* textLine = Editor(w.txtsfor());
  textLine->setFocus();
  QTest::keyClick(textLine, Qt::Key_F4);
  EXPECT_EQ(Pane()->CurrentHit(), 1);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // closes a list F4 opened
}

// F4 at the last hit goes on with the first and Shift+F4 at the first with the last, as editors
// do, and the count line says so until the next step; while the file is still read, more hits may
// follow the last one, which stays the current one.
TEST_F(PlacesPaneTest, F4AtTheLastHitGoesOnWithTheFirstAndSaysSo) {
  F_SONDRL& w = Window();
  ASSERT_TRUE(ShowHitsOf(m_tree.File("f/a.txt", "ab\nx\nab\nab\n"), "ab"));
  ASSERT_EQ(Pane()->HitCount(), 3);
  const QString count = QStringLiteral("3 Fundstellen");
  ASSERT_EQ(Note(), count);
  w.lvErg()->setFocus();
  struct Step {
    Qt::KeyboardModifiers modifiers;
    int hit;
    const char* remark;  // after the count
  } steps[] = {
      {Qt::ShiftModifier, 2, window::kNoteWrappedToLast},  // before the first hit: round to the last
      {Qt::NoModifier, 0, window::kNoteWrappedToFirst},
      {Qt::NoModifier, 1, nullptr},
      {Qt::ShiftModifier, 0, nullptr},
      {Qt::ShiftModifier, 2, window::kNoteWrappedToLast},
      {Qt::NoModifier, 0, window::kNoteWrappedToFirst},
  };
  for (const Step& step : steps) {
    Press(step.modifiers);
    SCOPED_TRACE(step.hit);
    EXPECT_EQ(Pane()->CurrentHit(), step.hit);
    EXPECT_EQ(Note(), step.remark ? count + QStringLiteral(" – ") + QString::fromUtf8(step.remark) : count);
    // The current hit is where the pane's cursor stands.
    const QTextCursor at = Pane()->TextView()->textCursor();
    EXPECT_EQ(at.block().text().mid(at.positionInBlock(), 2), "ab");
  }
  EXPECT_EQ(QApplication::focusWidget(), w.lvErg()) << "the focus stays where F4 was pressed";

  // Still reading: the pane does not know yet that the last hit is the last.
  Pane()->Clear(QStringLiteral("0 Fundstellen …"));
  places::Place place;
  place.line = 1;
  place.text = "ab";
  place.hits = {{0, 2}};
  Pane()->AddPlaces({place});
  Press();
  EXPECT_EQ(Pane()->CurrentHit(), 0);
  Press();
  EXPECT_EQ(Pane()->CurrentHit(), 0);
  EXPECT_EQ(Note(), QStringLiteral("1 Fundstelle …"));
  Pane()->FinishPlaces(false);
  Press();
  EXPECT_EQ(Pane()->CurrentHit(), 0);
  EXPECT_EQ(Note(), QStringLiteral("1 Fundstelle – ") + QString::fromUtf8(window::kNoteWrappedToFirst));
}

// The pane names its file at its top, also when the text is scrolled, and the copy of its whole
// text starts with the path; a part of the text is copied as it is.
TEST_F(PlacesPaneTest, ThePaneNamesItsFileAtItsTopAndFirstInItsCopy) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "Zeile " + std::to_string(i) + " mit Wort\n";
  const std::string first = m_tree.File("f/erster Brief.txt", text);
  const std::string second = m_tree.File("f/" + std::string(200, 'u') + "/zweiter.txt", "noch ein Wort\n");
  Preview().SetWanted(true);
  Pane()->ContextBox()->setValue(0);
  Search("*.txt", m_tree.Path("f"), "wort");
  QLabel* top = Pane()->FileLine();

  SelectRow(first);
  ASSERT_TRUE(WaitUntilRead());
  EXPECT_TRUE(top->isVisible());
  EXPECT_EQ(top->text().toStdString(), first);
  EXPECT_LT(top->geometry().bottom(), Pane()->TextView()->geometry().top()) << "above the text";
  const std::string all = CopiedAll();
  EXPECT_EQ(all.substr(0, first.size() + 1), first + "\n");
  EXPECT_EQ(all.substr(first.size() + 1, 25), "     1: Zeile 0 mit Wort\n");
  // Scrolled to the end, the path is still in sight.
  Pane()->TextView()->moveCursor(QTextCursor::End);
  Pane()->TextView()->ensureCursorVisible();
  EXPECT_TRUE(top->isVisible());
  EXPECT_FALSE(top->visibleRegion().isEmpty());
  // A line selected and copied is that line.
  QTextCursor line(Pane()->TextView()->document()->findBlockByNumber(1));
  line.select(QTextCursor::LineUnderCursor);
  Pane()->TextView()->setTextCursor(line);
  Pane()->TextView()->copy();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "     2: Zeile 1 mit Wort");

  SelectRow(second);
  ASSERT_TRUE(WaitUntilRead());
  EXPECT_EQ(top->text().toStdString(), second);
  EXPECT_EQ(CopiedAll(), second + "\n     1: noch ein Wort");

  // A narrow pane shows the path with its middle left out, the name in sight; it never widens
  // the pane.
  Window().resize(Window().minimumWidth(), Window().height());
  Settle();
  EXPECT_LE(Pane()->width(), Window().Cont()->width());
  const QString shown = static_cast<window::StatusLine*>(top)->ShownText();
  EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith(QStringLiteral("/zweiter.txt"))) << shown.toStdString();

  // No row: no file.
  Window().lvErg()->clearSelection();
  Window().lvErg()->selectionModel()->clearCurrentIndex();
  Settle();
  EXPECT_TRUE(top->text().isEmpty());
}

// A file renamed, moved or deleted since the run listed it: the pane says it is no longer there,
// with a text search and without, and opening it from the pane or its row says so in a message box
// rather than doing nothing.
TEST_F(PlacesPaneTest, AFileThatIsGoneSaysSoInThePaneAndWhenOpened) {
  const std::string file = m_tree.File("f/weg.txt", "ein Wort\n");
  Preview().SetWanted(true);
  F_SONDRL& w = Window();
  for (const char* text : {"wort", ""}) {
    SCOPED_TRACE(text);
    m_tree.File("f/weg.txt", "ein Wort\n");
    Search("*.txt", m_tree.Path("f"), text);
    ASSERT_EQ(Rows().size(), 1u);
    std::filesystem::rename(file, m_tree.Path("f/umbenannt.dat"));
    SelectRow(file);
    EXPECT_TRUE(QTest::qWaitFor([this] { return Note() == QString::fromUtf8(window::kNoteGone); }, 10000))
        << Note().toStdString();
    EXPECT_EQ(Pane()->File(), file);
  }

  MessageRecorder messages;
  UrlCatcher catcher;
  const std::pair<std::string, std::string> said{"Öffnen", "Die Datei ist nicht mehr da:\n" + file};
  QTest::mouseDClick(Pane()->TextView()->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0], said);
  // Enter on the row and a double click on it.
  platform::ListView* list = w.lvErg();
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Return);
  const QPoint row = list->visualRect(list->model()->index(0, 1)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
  ASSERT_EQ(messages.Messages().size(), 3u);
  EXPECT_EQ(messages.Messages()[1], said);
  EXPECT_EQ(messages.Messages()[2], said);
  EXPECT_TRUE(catcher.urls.empty());
}

// Without a text search a text file shows its first lines and any other file a note; a folder has
// none.
TEST_F(PlacesPaneTest, WithoutATextSearchTextFilesShowTheirFirstLines) {
  const std::string text = m_tree.File("f/a.txt", "erste\nzweite\n");
  const std::string binary = m_tree.File("f/b.bin", std::string("\x7f" "ELF\0\0\0\x01\x02", 9));
  const std::string folder = m_tree.Folder("f/ordner");
  Preview().SetWanted(true);
  Search("*", m_tree.Path("f"));
  struct Case {
    std::string row;
    const char* note;
    const char* copied;
  } cases[] = {
      {text, window::kNoteFirstLines, "erste\nzweite"},
      {binary, window::kNoteNotText, ""},
      {folder, window::kNoteFolder, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    SelectRow(c.row);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Note() == QString::fromUtf8(c.note); }, 10000));
    EXPECT_EQ(CopiedText(), c.copied);
  }
}

// A file that changed since the run listed it is searched again as it is now: the pane shows its
// present places, and the count line says that the file changed.
TEST_F(PlacesPaneTest, AChangedFileShowsItsPlacesAsItIsNowAndSaysSo) {
  Preview().SetWanted(true);
  Pane()->ContextBox()->setValue(0);
  struct Case {
    const char* now;
    const char* note;
    const char* copied;
  } cases[] = {
      {"erste Zeile\nzweite Zeile mit Wort\nnoch ein Wort\n", "Datei hat sich geändert – 2 Fundstellen",
       "     2: zweite Zeile mit Wort\n     3: noch ein Wort"},
      {"neuer Inhalt ohne das gesuchte\n", "Datei hat sich geändert – 0 Fundstellen", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now);
    const std::string file = m_tree.File("f/a.txt", "alt Wort\n");
    Search("*.txt", m_tree.Path("f"), "wort");
    m_tree.File("f/a.txt", c.now);
    SelectRow(file);
    ASSERT_TRUE(WaitUntilRead());
    EXPECT_EQ(Note().toStdString(), c.note);
    EXPECT_EQ(CopiedText(), c.copied);
  }
}

// A double click on a line opens the file as a double click on its row does.
TEST_F(PlacesPaneTest, ADoubleClickOnALineOpensTheFile) {
  const std::string file = m_tree.File("f/a.txt", "ein Wort\n");
  Preview().SetWanted(true);
  Search("*.txt", m_tree.Path("f"), "wort");
  SelectRow(file);
  ASSERT_TRUE(WaitUntilRead());
  UrlCatcher catcher;
  QWidget* viewport = Pane()->TextView()->viewport();
  QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(20, 5));
  ASSERT_EQ(catcher.urls.size(), 1u);
  EXPECT_EQ(QFile::encodeName(catcher.urls[0].toLocalFile()).toStdString(), file);
}

}  // namespace

namespace {

// A document listed by its text shows the places of that text, and an archive's member its own,
// each under the page or member it is in; read by the real helper, as the run read them.
TEST_F(PlacesPaneTest, DocumentsAndArchivesShowWhereInsideTheHitsAre) {
  Window().SetDocumentReaders([](const std::atomic<bool>* cancel) -> std::unique_ptr<extract::DocumentReader> {
    return std::make_unique<extract::helper::HelperClient>(HELPER_PATH, cancel);
  });
  const std::string pdf = m_tree.Path("d/rechnung.pdf");
  const std::string zip = m_tree.Path("d/akten.zip");
  m_tree.Folder("d");
  std::filesystem::copy_file(EXTRACT_FIXTURES "/pdf/two-pages.pdf", pdf);
  std::filesystem::copy_file(EXTRACT_FIXTURES "/nested.zip", zip);
  Window().chkArchives()->setChecked(true);
  Preview().SetWanted(true);

  Search("*.*", m_tree.Path("d"), "rechnung");
  SelectRow(pdf);
  ASSERT_TRUE(WaitUntilRead());
  EXPECT_EQ(Note().toStdString(), "1 Fundstelle");
  EXPECT_EQ(CopiedText(), "Seite 2\n     1: Zweite Seite mit Rechnung 2026");

  Search("*.*", m_tree.Path("d"), "mahnung");
  SelectRow(zip);
  ASSERT_TRUE(WaitUntilRead());
  EXPECT_EQ(CopiedText(), "in akten.zip \xE2\x80\xBA akten.tar.gz \xE2\x80\xBA 2026/mahnung.txt\n     1: Zweite Mahnung: bitte zahlen Sie bis Freitag.");
}

}  // namespace
