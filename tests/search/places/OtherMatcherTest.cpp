// The loops that read in pieces ask a search only what TextMatcher offers: run with a search of
// another kind than the literal one, the content check, the search of extracted streams and the
// places of hits find its hits, also across piece borders, carrying what it asks them to carry.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "search/engine/ContentScanner.h"
#include "search/engine/StreamSearchSink.h"
#include "search/engine/TextMatcher.h"
#include "search/places/PlaceFinder.h"
#include "search/places/PlaceOutlet.h"
#include "search/places/StreamPlaces.h"
#include "tests/common/CollectPlaces.h"
#include "tests/common/TestDir.h"

namespace {

using extract::StreamKind;

// A digit and an 'x' with up to three '-' between them: "7x", "7---x" (not "7----x"). Its hits are
// 2 to 5 bytes long and hold no shorter hit, so a loop that carried fewer than 4 bytes would miss
// "7---x" when a border falls after the digit.
class DigitDashesX final : public TextMatcher {
 public:
  static constexpr size_t kMostDashes = 3;

  bool Empty() const override { return false; }
  size_t MinLength() const override { return 2; }
  size_t CarryBytes() const override { return kMostDashes + 1; }

  bool Contains(const unsigned char* data, size_t size) const override {
    std::vector<Occurrence> hits;
    Occurrences(data, size, 0, hits);
    return !hits.empty();
  }

  void Occurrences(const unsigned char* data, size_t size, size_t after,
                   std::vector<Occurrence>& out) const override {
    for (size_t end = after + 1; end <= size; ++end) {
      if (data[end - 1] != 'x') continue;
      size_t at = end - 1;
      while (at > 0 && end - 1 - at < kMostDashes && data[at - 1] == '-') --at;
      if (at > 0 && data[at - 1] >= '0' && data[at - 1] <= '9') out.emplace_back(at - 1, end);
    }
  }
};

const PreparedSearch kSearch = std::make_shared<const DigitDashesX>();

struct Case {
  const char* bytes;
  bool holds;
};

const Case kCases[] = {
    {"7x", true},
    {"ab7---x", true},  // longest hit: every border within it needs the whole carry
    {"----x\n1-x", true},
    {"7----x", false},  // one dash too many
    {"x7-", false},
    {"7-\n-x", false},
    {"7", false},
};

TEST(OtherMatcher, TheContentCheckFindsItsHitsAcrossPieces) {
  TestDir dir;
  for (const Case& c : kCases) {
    const std::string path = dir.File("f.txt", c.bytes);
    for (size_t piece : {size_t{1}, size_t{2}, size_t{3}, size_t{64}}) {
      SCOPED_TRACE(std::string(c.bytes) + ", pieces of " + std::to_string(piece));
      ContentScanner scanner(kSearch, {.pieceSize = piece, .chunkSize = 5});
      EXPECT_EQ(scanner.FileContains(path), c.holds);
    }
  }
}

TEST(OtherMatcher, StreamsAreSearchedAcrossPiecesButNotAcrossStreams) {
  const DigitDashesX search;
  struct Stream {
    StreamKind kind;
    std::vector<std::string> pieces;
  };
  struct StreamCase {
    const char* name;
    std::vector<Stream> streams;
    bool found;
  };
  const StreamCase cases[] = {
      {"a hit across four pieces", {{StreamKind::Bytes, {"ab7", "-", "--", "x"}}}, true},
      {"a carry longer than a piece", {{StreamKind::Text, {"7", "-", "-", "-", "x"}}}, true},
      {"too many dashes across pieces", {{StreamKind::Bytes, {"7--", "--x"}}}, false},
      {"a hit split over two streams", {{StreamKind::Bytes, {"7--"}}, {StreamKind::Bytes, {"-x"}}}, false},
  };
  for (const StreamCase& c : cases) {
    StreamSearchSink sink(&search, &search);
    for (const Stream& s : c.streams) {
      if (!sink.Begin(s.kind, {})) break;
      for (const std::string& piece : s.pieces)
        if (!sink.Data(piece)) break;
      if (!sink.End()) break;
    }
    EXPECT_EQ(sink.Found(), c.found) << c.name;
  }
}

TEST(OtherMatcher, PlacesAreItsHitsWhereverThePiecesEnd) {
  TestDir dir;
  const std::string path = dir.File("f.txt", "one 7---x two\nnone 7----x\n1x2-x 9--x");
  for (size_t piece : {size_t{1}, size_t{2}, size_t{3}, size_t{5}, size_t{64}}) {
    SCOPED_TRACE("pieces of " + std::to_string(piece));
    places::PlaceFinder finder(kSearch, TextMode::Normal, {.pieceSize = piece});
    CollectPlaces sink;
    EXPECT_EQ(finder.Find(dirreader::FoundEntry::FromTyp(path, 0), sink), places::PlaceOutcome::Done);
    ASSERT_EQ(sink.places.size(), 2u);
    EXPECT_EQ(sink.places[0].line, 1u);
    EXPECT_EQ(sink.places[0].offset, 4u);
    EXPECT_EQ(sink.places[0].text, "one 7---x two");
    EXPECT_EQ(sink.places[0].hits, (std::vector<std::pair<size_t, size_t>>{{4, 9}}));
    EXPECT_EQ(sink.places[1].line, 3u);
    EXPECT_EQ(sink.places[1].offset, 26u);
    EXPECT_EQ(sink.places[1].hits, (std::vector<std::pair<size_t, size_t>>{{0, 2}, {2, 5}, {6, 10}}));
  }
}

TEST(OtherMatcher, PlacesInStreamsStayWithinTheirStream) {
  const DigitDashesX search;
  CollectPlaces sink;
  places::PlaceOptions options;
  places::PlaceOutlet outlet(sink, SIZE_MAX);
  {
    places::StreamPlaces streams(&search, &search, TextMode::Normal, options, outlet, nullptr);
    EXPECT_TRUE(streams.Begin(StreamKind::Bytes, {}));
    for (const char* piece : {"a\nb7", "-", "-", "-x c"}) EXPECT_TRUE(streams.Data(piece));
    EXPECT_TRUE(streams.Data("\n5-"));
    EXPECT_TRUE(streams.End());
    EXPECT_TRUE(streams.Begin(StreamKind::Bytes, {}));
    EXPECT_TRUE(streams.Data("-x"));
    EXPECT_TRUE(streams.End());
  }
  ASSERT_EQ(sink.places.size(), 1u);
  EXPECT_EQ(sink.places[0].line, 2u);
  EXPECT_EQ(sink.places[0].offset, 3u);
  EXPECT_EQ(sink.places[0].text, "b7---x c");
}

}  // namespace
