/*
 * Tests how documents give up their text: office documents, e-books, flat OpenDocument and RTF.
 * Each case opens a fixture or a file written into a temporary directory and either detects its
 * format or names one. It then hands the descriptor to ReadDocumentText with a RecordingSink and
 * checks the outcome, the text gathered from the recorded streams and the place each stream was
 * begun at. The sink is all the state a case keeps. Its stopAfter limit makes Begin refuse further
 * streams, which two tests use to see a reader stop early and still answer Read.
 */
#include "extract/DocumentText.h"

#include <gtest/gtest.h>

#include "RecordingSink.h"
#include "tests/common/TestDir.h"

namespace {

using extract::Format;
using extract::ReadOutcome;

// One document's detected format, the reader's outcome and its recorded streams, kept together so
// that a case can check all three.
struct DocumentRead {
  Format format;
  ReadOutcome outcome;
  RecordingSink sink;
};

// Detects the format from the descriptor and the file's first 4096 bytes, then reads with that
// detected format. A wrong detection therefore shows up as a wrong format in the result, not as a
// reader run with the format the case expects.
DocumentRead ReadDocumentFile(const std::string& path) {
  OpenFile file(path);
  // The sink starts empty, and the outcome Read here only fills the aggregate: the reader's own
  // outcome replaces it on the next line.
  DocumentRead read{extract::DetectFormat(file.Fd(), file.Head()), ReadOutcome::Read, {}};
  read.outcome = extract::ReadDocumentText(file.Fd(), read.format, read.sink);
  return read;
}

// Each fixture lists phrases a reader would see, which must be in the text, and ones that must not
// be, such as markup like "<p>" and "\par", words listed as absent and raw byte sequences.
TEST(ReadDocumentText, WordsAsAReaderSeesThem) {
  struct Case {
    const char* file;
    Format format;
    std::vector<const char*> present;
    std::vector<const char*> absent;
  } cases[] = {
      {"runs.docx", Format::OfficeOpenXml,
       {"Die Größen der Äpfel & <Birnen> sind Vertragssache.", "Vorher Feldergebnis", "Kopfzeile Firma",
        "Fußzeile Seite"},
       {"Gestrichen", "Feldbefehl", "\xC2\xAD"}},
      {"notes.docx", Format::OfficeOpenXml, {"Der Käufer zahlt", "Fußnotentext über Zahlung", "Bitte prüfen"}, {}},
      {"endnotes.docx", Format::OfficeOpenXml, {"Haupttext des Vertrags", "Endnotentext zur Zahlung"}, {}},
      // The macro and template kinds are told from docx, xlsx and pptx by their main part's type.
      {"macros.docm", Format::OfficeOpenXml, {"Haupttext des Vertrags", "Endnotentext zur Zahlung"}, {}},
      {"macros.xlsm", Format::OfficeOpenXml, {"Zelle im Blatt"}, {}},
      {"template.xltx", Format::OfficeOpenXml, {"Zelle im Blatt"}, {}},
      {"macros.pptm", Format::OfficeOpenXml, {"Text auf der Folie"}, {}},
      {"template.potx", Format::OfficeOpenXml, {"Text auf der Folie"}, {}},
      {"notes.odt", Format::OpenDocument, {"Der Käufer zahlt", "Fußnotentext über Zahlung"}, {}},
      {"book.epub", Format::Epub, {"Der Käufer zahlt", "Fußnotentext über Zahlung"}, {"<p>"}},
      // A chapter whose member name has an umlaut (the zip's UTF-8 flag), in any locale.
      {"chapter-names.epub", Format::Epub, {"Inhaltsverzeichnis der Jahresabrechnung"}, {}},
      {"pandoc.rtf", Format::Rtf, {"Der Käufer zahlt", "Fußnotentext über Zahlung"}, {"\\par"}},
      {"escapes.rtf", Format::Rtf, {"Größe und €uro", "Feldergebnis", "Vertrag önig"},
       {"Fonttabelle", "Infotitel", "Schreiber", "Feldbefehl", "Gestrichen", "?uro", "öö"}},
      {"flat.fodt", Format::FlatOpenDocument, {"Grüße aus München", "Kopf der Seite"},
       {"Gestrichen", "Gru\xCC\x88"}},
      {"slides.pptx", Format::OfficeOpenXml, {"Einleitung", "Sprechernotiz eins", "Kostenübersicht"}, {}},
      {"book.xlsx", Format::OfficeOpenXml, {"Rechnung Müller", "4711", "Summe"}, {}},
      {"sheet.ods", Format::OpenDocument, {"Miete & Nebenkosten", "Summe"}, {}},
      {"slides.odp", Format::OpenDocument, {"Begrüßung", "Zahlen  2026", "Notiz zur Folie"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    DocumentRead read = ReadDocumentFile(Fixture(c.file));
    EXPECT_EQ(read.format, c.format);
    EXPECT_EQ(read.outcome, ReadOutcome::Read);
    // All joins the data of every Text stream with a newline after each. A phrase is therefore
    // found only if it lies inside one stream or contains that newline itself.
    std::string text = read.sink.All(extract::StreamKind::Text);
    for (const char* word : c.present) EXPECT_NE(text.find(word), std::string::npos) << word << " in\n" << text;
    for (const char* word : c.absent) EXPECT_EQ(text.find(word), std::string::npos) << word << " in\n" << text;
    // Every stream a reader opens here must be a Text stream and must have been ended, so a reader
    // that returns between Begin and End fails.
    for (const auto& s : read.sink.streams) {
      EXPECT_EQ(s.kind, extract::StreamKind::Text);
      EXPECT_TRUE(s.ended);
    }
  }
}

// Each case looks up the first stream holding a word and compares its whole place chain with one
// built from the case's fields.
TEST(ReadDocumentText, SheetsCellsAndSlidesArePlaces) {
  struct Case {
    const char* file;
    const char* word;
    uint32_t slide;
    const char* sheet;
    const char* cell;
    bool notes = false;
  } cases[] = {
      {"book.xlsx", "Rechnung Müller", 0, "Kosten", "B12"},
      {"book.xlsx", "Summe", 0, "Übersicht", "A2"},
      {"sheet.ods", "Miete", 0, "Kosten", "C3"},
      {"sheet.ods", "Summe", 0, "Übersicht", "A1"},
      {"slides.pptx", "Sprechernotiz", 1, "", "", true},
      {"slides.pptx", "Einleitung", 1, "", ""},
      {"slides.pptx", "Kostenübersicht", 2, "", ""},
      {"slides.odp", "Notiz zur Folie", 2, "", "", true},
      {"slides.odp", "Zahlen", 2, "", ""},
      {"runs.docx", "Kopfzeile", 0, "", ""},
      {"macros.xlsm", "Zelle im Blatt", 0, "Makros", "B2"},
      {"template.potx", "Text auf der Folie", 1, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.word);
    DocumentRead read = ReadDocumentFile(Fixture(c.file));
    // Find returns the first stream whose data contains the word. A word that also appeared in an
    // earlier stream would have that stream's place checked.
    const RecordedStream* s = read.sink.Find(c.word);
    ASSERT_TRUE(s);
    // The slide and its notes, or the sheet and its cell, as the whole chain: no member, nothing more.
    extract::TextPlace expected;
    // A zero slide, an empty sheet or an empty cell adds no step, and the steps go in the order
    // slide, notes, sheet, cell. For example, slides.pptx "Sprechernotiz" expects Slide(1) then
    // Notes(), while runs.docx "Kopfzeile" expects an empty place.
    if (c.slide) expected.Append(extract::PlaceStep::Slide(c.slide));
    if (c.notes) expected.Append(extract::PlaceStep::Notes());
    if (*c.sheet) expected.Append(extract::PlaceStep::Sheet(c.sheet));
    if (*c.cell) expected.Append(extract::PlaceStep::Cell(c.cell));
    EXPECT_EQ(s->place, expected);
  }
}

// Only what has a name is a step: the cells of shared-string.xlsx have no reference, the table of
// this flat spreadsheet has no name.
TEST(ReadDocumentText, UnnamedSheetsAndCellsAreNoSteps) {
  using extract::PlaceStep;
  // stopAfter 1 keeps only the first stream, since Begin refuses the second; the outcome is not
  // checked here.
  OpenFile xlsx(Fixture("shared-string.xlsx"));
  RecordingSink cells;
  cells.stopAfter = 1;
  extract::ReadDocumentText(xlsx.Fd(), Format::OfficeOpenXml, cells);
  ASSERT_EQ(cells.streams.size(), 1u);
  // The sheet step stands alone: no Cell step follows it.
  EXPECT_EQ(cells.streams[0].place, extract::TextPlace{PlaceStep::Sheet("Kosten")});

  TestDir dir;
  // A flat spreadsheet with one unnamed table holding one cell that has no reference of its own.
  // The expected place is Cell("A1") alone, so the reader gives the cell a reference from its
  // position, and the paragraph's text ends with a line break.
  OpenFile fods(dir.File("ohne-namen.fods",
                         "<?xml version=\"1.0\"?><office:document xmlns:office=\"o\" xmlns:table=\"t\" "
                         "xmlns:text=\"x\" office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">"
                         "<office:body><office:spreadsheet><table:table><table:table-row><table:table-cell>"
                         "<text:p>Ohne Namen</text:p></table:table-cell></table:table-row></table:table>"
                         "</office:spreadsheet></office:body></office:document>"));
  RecordingSink sheet;
  EXPECT_EQ(extract::ReadDocumentText(fods.Fd(), Format::FlatOpenDocument, sheet), ReadOutcome::Read);
  ASSERT_EQ(sheet.streams.size(), 1u);
  EXPECT_EQ(sheet.streams[0].data, "Ohne Namen\n");
  EXPECT_EQ(sheet.streams[0].place, extract::TextPlace{PlaceStep::Cell("A1")});
}

// Hostile or broken inputs must still give a defined outcome. Empty and truncated RTF, even with a
// huge \bin count, read as Read; broken XML and a broken zip are Damaged; a PDF handed to the
// document reader is NotOurs.
TEST(ReadDocumentText, HostileAndBrokenDocuments) {
  TestDir dir;
  std::string nesting = "<?xml version=\"1.0\"?><office:document xmlns:office=\"o\">";
  // 100000 nested elements that are never closed; the expected outcome is Damaged.
  for (int i = 0; i < 100000; ++i) nesting += "<a>";
  // Entity b expands to eight copies of a; a document with such an internal entity declaration is
  // expected to be Damaged.
  std::string laughs =
      "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
      "<office:document xmlns:office=\"o\"><p>&b;</p></office:document>";
  struct Case {
    std::string content;
    Format format;
    ReadOutcome outcome;
  } cases[] = {
      {"", Format::Rtf, ReadOutcome::Read},
      {"{\\rtf1 {{{{{{{{ \\u-2000 \\bin999999999", Format::Rtf, ReadOutcome::Read},
      // A code page number that names one of ICU's algorithmic converters (SCSU) is not used: on
      // these bytes SCSU never returned.
      {"{\\rtf1\\ansi\\ansicpg1212 ^f\\'ff\\'ff\\'ff\\'ff\\'ff\\'ff\\'ff\\'ff\\'00\\'00\\'ff\\'ff\\'ff\\'ff"
       "\\'0b^a\\'00\\'e0`\\'00\\'00\\'ff\\'ff\\'fbe.ff\\'00\\'e0\\'84\\'a3\\'d5\\'91\\'9d\\'96\\'ff\\'02\\'9bs\\'ffkeis"
       "\\'ff\\'ff\\'ff\\'ff\\'ff\\'ff\\'ff\\'ff\\'ff\\'ff\\'ff\\'ff\\'ff\\'ff\\'ff}",
       Format::Rtf, ReadOutcome::Read},
      {nesting, Format::FlatOpenDocument, ReadOutcome::Damaged},
      {laughs, Format::FlatOpenDocument, ReadOutcome::Damaged},
      {"<office:document", Format::FlatOpenDocument, ReadOutcome::Damaged},
      {"PK\x03\x04 kaputt", Format::OfficeOpenXml, ReadOutcome::Damaged},
      {"%PDF-1.4", Format::Pdf, ReadOutcome::NotOurs},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content.substr(0, 40));
    // Every case writes its content under the same name in one TestDir and opens it anew.
    OpenFile file(dir.File("doc", c.content));
    RecordingSink sink;
    EXPECT_EQ(extract::ReadDocumentText(file.Fd(), c.format, sink), c.outcome);
  }
  // Random bytes named .docx are no document at all.
  EXPECT_EQ(ReadDocumentFile(Fixture("random.docx")).format, Format::Plain);
}

// \uN gives UTF-16 code units: a surrogate pair is one character, a lone surrogate is left out.
TEST(ReadDocumentText, RtfUnicodeUnitsJoinAndLoneSurrogatesAreLeftOut) {
  TestDir dir;
  struct Case {
    const char* rtf;
    const char* text;
  } cases[] = {
      {"{\\rtf1 a\\u55357?\\u56832?b}", "a\U0001F600b"},
      {"{\\rtf1 a\\u-10179?\\u-8704?b}", "a\U0001F600b"},  // negative as Word writes them
      {"{\\rtf1 a\\u55357?b}", "ab"},
      {"{\\rtf1 a\\u56832?b}", "ab"},
      {"{\\rtf1 a\\u55357?\\u55357?\\u56832?b}", "a\U0001F600b"},
      {"{\\rtf1 a\\u55357?\\u252?b}", "a\u00FCb"},
      {"{\\rtf1 a\\u55357?}", "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rtf);
    OpenFile file(dir.File("doc.rtf", c.rtf));
    RecordingSink sink;
    EXPECT_EQ(extract::ReadDocumentText(file.Fd(), Format::Rtf, sink), ReadOutcome::Read);
    // The expected text ends in "\n" because All adds a newline after each stream.
    EXPECT_EQ(sink.All(extract::StreamKind::Text), std::string(c.text) + "\n");
  }
}

// With stopAfter 1, Begin refuses the second stream: the reader still answers Read, and only one
// stream is recorded.
TEST(ReadDocumentText, StopsWhenTheSinkSaysSo) {
  OpenFile file(Fixture("book.xlsx"));
  RecordingSink sink;
  sink.stopAfter = 1;
  EXPECT_EQ(extract::ReadDocumentText(file.Fd(), Format::OfficeOpenXml, sink), ReadOutcome::Read);
  EXPECT_EQ(sink.streams.size(), 1u);
}

}  // namespace
