// Places inside documents and archives: the text of a page, slide or sheet and the bytes of an
// archive member, read through the extraction helper and the archive reader as the listing reads.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "extract/helper/HelperClient.h"
#include "search/engine/FormSearcher.h"
#include "search/places/PlaceFinder.h"
#include "search/places/StreamPlaces.h"
#include "tests/common/CollectPlaces.h"
#include "tests/common/PrintPlace.h"

namespace {

using extract::PlaceStep;
using extract::StreamKind;
using extract::TextPlace;
using places::Place;
using places::PlaceOutcome;

using Collect = CollectPlaces;

std::string HitText(const Place& place) {
  if (place.hits.empty()) return {};
  return place.text.substr(place.hits[0].first, place.hits[0].second - place.hits[0].first);
}

TextPlace Members(std::initializer_list<const char*> members) {
  TextPlace place;
  for (const char* member : members) place.Append(PlaceStep::Member(member));
  return place;
}
TextPlace Page(uint32_t page) { return TextPlace{PlaceStep::Page(page)}; }
TextPlace Slide(uint32_t slide) { return TextPlace{PlaceStep::Slide(slide)}; }
TextPlace Sheet(std::string_view sheet, std::string_view cell) {
  return TextPlace{PlaceStep::Sheet(sheet), PlaceStep::Cell(cell)};
}

class DocumentPlaces : public testing::Test {
 protected:
  PlaceOutcome Find(const std::string& file, const std::string& text, TextMode mode, ContentOptions content,
                    Collect& sink, const std::atomic<bool>* cancel = nullptr) {
    SearchCriteria criteria = SearchCriteria::FromUtf8Input(text, mode, false);
    criteria.content = content;
    places::PlaceFinder finder(criteria, mode);
    finder.SetDocumentReader(&m_client);
    m_client.SetCancel(cancel);
    const auto entry = dirreader::FoundEntry::FromTyp(std::string(EXTRACT_FIXTURES "/") + file, 0);
    return finder.Find(entry, sink, cancel);
  }

  extract::helper::HelperClient m_client{HELPER_PATH};
};

struct Case {
  const char* file;
  const char* text;
  TextMode mode;
  ContentOptions content;
  TextPlace where;
  std::optional<uint64_t> line;
  std::optional<uint64_t> offset;  // extracted text has none; a member's bytes count within it
  const char* hit;
};

constexpr ContentOptions kDocuments{true, false};
constexpr ContentOptions kBoth{true, true};

TEST_F(DocumentPlaces, EachPlaceIsWhereItsStreamIs) {
  const Case cases[] = {
      // A word on page 2 only.
      {"pdf/two-pages.pdf", "rechnung", TextMode::Normal, kDocuments, Page(2), 1, std::nullopt, "Rechnung"},
      // 16-bit text searches extracted text in its UTF-8 form too.
      {"pdf/two-pages.pdf", "Rechnung", TextMode::Unicode, kDocuments, Page(2), 1, std::nullopt, "Rechnung"},
      // A word broken at a line end is found joined and as set, on the line where it starts.
      {"pdf/line-end-hyphens.pdf", "seitenumbrüchen", TextMode::Normal, kDocuments, Page(1), 1, std::nullopt,
       "Seitenumbrüchen"},
      {"pdf/line-end-hyphens.pdf", "außerordentlich,", TextMode::Normal, kDocuments, Page(1), 3, std::nullopt,
       "außerordentlich,"},
      {"pdf/line-end-hyphens.pdf", "Baden-Württemberg.", TextMode::Normal, kDocuments, Page(1), 5, std::nullopt,
       "Baden-Württemberg."},
      {"pdf/line-end-hyphens.pdf", "Versicherung", TextMode::Normal, kDocuments, Page(1), 6, std::nullopt,
       "Versicherung"},
      // Accents set as glyphs of their own beside their letters (older TeX fonts).
      {"pdf/spacing-accents.pdf", "für münchen", TextMode::Normal, kDocuments, Page(1), 1, std::nullopt,
       "für München"},
      {"pdf/spacing-accents.pdf", "Grösse", TextMode::Normal, kDocuments, Page(1), 2, std::nullopt, "Grösse"},
      {"pdf/spacing-accents.pdf", "Hàn x=`date`", TextMode::Normal, kDocuments, Page(1), 3, std::nullopt,
       "Hàn x=`date`"},
      {"book.xlsx", "müller", TextMode::Normal, kDocuments, Sheet("Kosten", "B12"), 1, std::nullopt, "Müller"},
      {"slides.pptx", "Kostenübersicht", TextMode::Normal, kDocuments, Slide(2), 2, std::nullopt, "Kostenübersicht"},
      {"notes.odt", "käufer", TextMode::Normal, kDocuments, {}, 2, std::nullopt, "Käufer"},
      // A member two archives deep, its line and offset counted within the member.
      {"nested.zip", "mahnung", TextMode::Normal, kBoth, Members({"akten.tar.gz", "2026/mahnung.txt"}), 1, 7,
       "Mahnung"},
      // The one member of a compressed file is named after it.
      {"brief.txt.gz", "rechnung", TextMode::Normal, kBoth, Members({"brief.txt"}), 2, 41, "Rechnung"},
      // Byte lists search a member's bytes.
      {"brief.txt.gz", "52;65;63;68", TextMode::Hex, kBoth, Members({"brief.txt"}), std::nullopt, 41, nullptr},
      // A document whose bytes and text both hold the word shows the place in its text, not in
      // its code; its bytes only where its text lacks the word (the font table is no text).
      {"pandoc.rtf", "Betrag", TextMode::Normal, kDocuments, {}, 3, std::nullopt, "Betrag"},
      {"escapes.rtf", "Fonttabelle", TextMode::Normal, kDocuments, {}, 1, 49, "Fonttabelle"},
      // Speaker notes are a place of their own.
      {"slides.pptx", "sprechernotiz", TextMode::Normal, kDocuments, TextPlace{PlaceStep::Slide(1), PlaceStep::Notes()}, 1,
       std::nullopt, "Sprechernotiz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " / " + c.text);
    Collect sink;
    EXPECT_EQ(Find(c.file, c.text, c.mode, c.content, sink), PlaceOutcome::Done);
    ASSERT_EQ(sink.places.size(), 1u);
    const Place& place = sink.places[0];
    EXPECT_EQ(place.where, c.where);
    EXPECT_EQ(place.line, c.line);
    EXPECT_EQ(place.offset, c.offset);
    if (c.hit) EXPECT_EQ(HitText(place), c.hit);
    else EXPECT_EQ(place.hex.substr(place.hexHitBegin * 3, 11), "52 65 63 68");
  }
}

TEST_F(DocumentPlaces, OptionsOffGiveNoPlaces) {
  struct Off {
    const char* file;
    const char* text;
    ContentOptions content;
  } cases[] = {
      {"nested.zip", "mahnung", kDocuments},              // archives not looked into
      {"pdf/two-pages.pdf", "rechnung", {false, true}},   // documents not looked into
      {"book.xlsx", "52;65;63;68", kBoth},                // byte lists never search extracted text
  };
  for (const Off& c : cases) {
    SCOPED_TRACE(c.file);
    Collect sink;
    const TextMode mode = std::string(c.text).find(';') != std::string::npos ? TextMode::Hex : TextMode::Normal;
    EXPECT_EQ(Find(c.file, c.text, mode, c.content, sink), PlaceOutcome::Done);
    EXPECT_TRUE(sink.places.empty());
  }
}

TEST_F(DocumentPlaces, CancelEndsTheReading) {
  std::atomic<bool> cancel{true};
  Collect sink;
  EXPECT_EQ(Find("pdf/two-pages.pdf", "rechnung", TextMode::Normal, kDocuments, sink, &cancel),
            PlaceOutcome::Cancelled);
  EXPECT_TRUE(sink.places.empty());
}

// Streams in pieces: a hit across pieces of one stream is found once, never one across two
// streams; lines count from 1 in each stream; extracted text has no offset, member bytes have.
TEST(StreamPlaces, HitsStayWithinTheirStream) {
  FormSearcher search;
  search.Prepare(SearchCriteria::FromUtf8Input("Rechnung", TextMode::Normal, true).forms);
  Collect sink;
  places::PlaceOptions options;
  places::PlaceOutlet outlet(sink, SIZE_MAX);
  {
    places::StreamPlaces streams(&search, &search, TextMode::Normal, options, outlet, nullptr);
    EXPECT_TRUE(streams.Begin(StreamKind::Text, Page(1)));
    for (const char* piece : {"eins\nzwei Rech", "n", "ung drei\nvier Rech"}) EXPECT_TRUE(streams.Data(piece));
    EXPECT_TRUE(streams.End());
    EXPECT_TRUE(streams.Begin(StreamKind::Text, Page(2)));
    EXPECT_TRUE(streams.Data("nung\n"));
    EXPECT_TRUE(streams.End());
    EXPECT_TRUE(streams.Begin(StreamKind::Bytes, Members({"a.txt"})));
    EXPECT_TRUE(streams.Data("x\nRechnung"));
    EXPECT_TRUE(streams.End());
  }
  ASSERT_EQ(sink.places.size(), 2u);
  EXPECT_EQ(sink.places[0].where, Page(1));
  EXPECT_EQ(sink.places[0].line, 2u);
  EXPECT_EQ(sink.places[0].text, "zwei Rechnung drei");
  EXPECT_FALSE(sink.places[0].offset);
  EXPECT_EQ(sink.places[1].where, Members({"a.txt"}));
  EXPECT_EQ(sink.places[1].line, 2u);
  EXPECT_EQ(sink.places[1].offset, 2u);

  // The most places count over every stream of the file: the reading stops at them.
  Collect few;
  places::PlaceOutlet most(few, 1);
  places::StreamPlaces streams(&search, &search, TextMode::Normal, options, most, nullptr);
  EXPECT_TRUE(streams.Begin(StreamKind::Text, Page(1)));
  EXPECT_TRUE(streams.Data("Rechnung\n"));
  EXPECT_TRUE(streams.End());
  EXPECT_TRUE(streams.Begin(StreamKind::Text, Page(2)));
  EXPECT_FALSE(streams.Data("Rechnung\nRechnung\n") && streams.End());
  EXPECT_EQ(few.places.size(), 1u);
  EXPECT_TRUE(most.More());
}

}  // namespace
