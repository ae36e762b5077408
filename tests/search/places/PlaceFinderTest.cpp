/*
 * PlaceFinder reads a file in pieces of options.pieceSize bytes and hands a sink Places, each with
 * a line number, a byte offset, the shown text and the spans of hits within that text. The table
 * test encodes marked text in four stored forms and derives the expected places on its own with
 * Reference. It then compares them for piece sizes from 1 byte up to one piece for the whole file,
 * so hits and line ends fall on piece borders. Further tests cover overlapping hits, cut long
 * lines, context lines, the place limit, byte lists, changed and unreadable files, cancelling,
 * FirstLines, and resuming where the content check stopped.
 */
#include "search/places/PlaceFinder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/NameCase.h"
#include "search/places/VisibleText.h"
#include "tests/common/CollectPlaces.h"
#include "tests/common/TestDir.h"

namespace {

using places::Place;
using places::PlaceFinder;
using places::PlaceOptions;
using places::PlaceOutcome;

using Collect = CollectPlaces;

// Utf8Nfd differs from Utf8Nfc only for ä and Ä, and Utf16 is little-endian with no byte order
// mark.
enum class Store { Cp1252, Utf8Nfc, Utf8Nfd, Utf16 };

const char* Name(Store s) {
  switch (s) {
    case Store::Cp1252: return "Windows-1252";
    case Store::Utf8Nfc: return "UTF-8 NFC";
    case Store::Utf8Nfd: return "UTF-8 NFD";
    case Store::Utf16: return "UTF-16LE";
  }
  return "";
}

// Text as a file stores it. Only the characters the tests use.
std::string Encode(const std::u32string& text, Store store) {
  std::string out;
  for (char32_t c : text) {
    switch (store) {
      case Store::Cp1252: out += static_cast<char>(c); break;  // all below 0x100 here
      case Store::Utf8Nfc: namecase::AppendUtf8(out, c); break;
      // NFD stores ä as a followed by U+0308, so "bär" takes 5 bytes, and the finder must still
      // match it against the composed search text.
      case Store::Utf8Nfd:
        if (c == U'ä' || c == U'Ä') {
          out += c == U'ä' ? 'a' : 'A';
          namecase::AppendUtf8(out, 0x308);
        } else {
          namecase::AppendUtf8(out, c);
        }
        break;
      // Low byte first, then bits 8 to 15: one 16-bit unit per character, which covers every
      // character encoded here.
      case Store::Utf16:
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
        break;
    }
  }
  return out;
}

// A file made of text and hits, with the offsets of the hits it holds.
struct Layout {
  const char* name;
  // Hits are marked [ ], text outside them is filler: "[bär] x\n".
  std::u32string text;
};

// bytes is the encoded file; each pair in hits is a half-open [begin, end) byte range into it.
struct Built {
  std::string bytes;
  std::vector<std::pair<uint64_t, uint64_t>> hits;
};

// Encodes the text between brackets run by run, so a hit's bounds are byte offsets in the stored
// form, and the brackets are never written. Example: U"x[bär]" gives 8 bytes and the hit {2, 8} in
// Utf16, and the hit {1, 6} in Utf8Nfd.
Built Build(const std::u32string& marked, Store store) {
  Built b;
  std::u32string part;
  for (char32_t c : marked) {
    if (c == U'[' || c == U']') {
      b.bytes += Encode(part, store);
      part.clear();
      if (c == U'[') b.hits.push_back({b.bytes.size(), 0});
      else b.hits.back().second = b.bytes.size();
      continue;
    }
    part += c;
  }
  b.bytes += Encode(part, store);
  return b;
}

// What the places must be, from the file's bytes and where its hits are: one place per line with
// hits, its text the whole line decoded (short lines), each hit showing the hit's bytes.
struct Expected {
  // line counts from 1; offset is the byte offset of the line's first hit, not of the line's
  // start.
  uint64_t line, offset;
  std::string text;
  std::vector<std::string> hitTexts;
};

// Steps through the bytes one unit at a time (2 bytes for UTF-16) and ends a line at each LF unit
// or at the end of the bytes. Every hit that begins before that end goes to the current line, and
// a line without hits yields nothing.
std::vector<Expected> Reference(const Built& b, Store store) {
  const size_t unit = store == Store::Utf16 ? 2 : 1;
  const auto encoding = store == Store::Utf16 ? places::LineEncoding::Utf16LE : places::LineEncoding::Bytes;
  auto visible = [&](uint64_t from, uint64_t to) {
    std::string out;
    places::AppendVisible(out, reinterpret_cast<const unsigned char*>(b.bytes.data()) + from, to - from, encoding);
    return out;
  };
  std::vector<Expected> out;
  uint64_t line = 1, lineStart = 0;
  size_t h = 0;
  // i runs up to the size so that text after the last LF is handled as a final line.
  for (size_t i = 0; i <= b.bytes.size(); i += unit) {
    const bool atEnd = i + unit > b.bytes.size();
    // In UTF-16 an LF is the unit 0A 00; since i steps by 2 from 0, a 0A high byte is never taken
    // for one.
    const bool lf = !atEnd && b.bytes[i] == '\n' && (unit == 1 || b.bytes[i + 1] == 0);
    if (!lf && !atEnd) continue;
    uint64_t textEnd = atEnd ? b.bytes.size() : i;
    // One CR before an LF is dropped, and the length check keeps an empty line from looking before
    // its own start; a CR at the end of the file with no LF stays.
    if (lf && textEnd >= lineStart + unit && b.bytes[textEnd - unit] == '\r') textEnd -= unit;
    // Away from the end, a hit belongs here if it begins before the LF at i; at the end, the extra
    // 1 lets every hit still left through.
    if (h < b.hits.size() && b.hits[h].first < i + (atEnd ? 1 : 0)) {
      Expected e{line, b.hits[h].first, visible(lineStart, textEnd), {}};
      for (; h < b.hits.size() && b.hits[h].first < i + (atEnd ? 1 : 0); ++h)
        e.hitTexts.push_back(visible(b.hits[h].first, b.hits[h].second));
      out.push_back(std::move(e));
    }
    if (atEnd) break;
    // The next line starts after the LF unit: at byte 4 after "one\n" in UTF-8, or at byte 8 in
    // UTF-16.
    ++line;
    lineStart = i + unit;
  }
  return out;
}

// With wholeText false, as for cut lines, only line, offset and each hit span's text inside the
// shown text are checked.
void ExpectPlaces(const std::vector<Place>& got, const std::vector<Expected>& want, bool wholeText) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("place " + std::to_string(i));
    EXPECT_EQ(got[i].line, want[i].line);
    EXPECT_EQ(got[i].offset, want[i].offset);
    if (wholeText) {
      EXPECT_EQ(got[i].text, want[i].text);
    }
    ASSERT_EQ(got[i].hits.size(), want[i].hitTexts.size());
    for (size_t k = 0; k < want[i].hitTexts.size(); ++k) {
      const auto [begin, end] = got[i].hits[k];
      ASSERT_LE(end, got[i].text.size());
      EXPECT_EQ(got[i].text.substr(begin, end - begin), want[i].hitTexts[k]);
    }
  }
}

class PlaceTable : public ::testing::TestWithParam<std::tuple<Store, bool>> {};

TEST_P(PlaceTable, PlacesAreTheHitsOfTheFile) {
  const auto [store, caseSensitive] = GetParam();
  // Case-insensitive: every case of the text is a hit; case-sensitive: only its own, the others
  // stand in the text as near misses. "bar" is never one.
  const std::u32string a = caseSensitive ? U"[bär]" : U"[bÄr]";
  const std::u32string b = caseSensitive ? U"[bär]" : U"[BÄR]";
  // Near misses: in case-sensitive runs the other casings of bär, otherwise bar and baer, which
  // differ in their letters.
  const std::u32string miss = caseSensitive ? U"BÄR Bär bar" : U"bar baer";
  const Layout layouts[] = {
      {"start, end and several in one line", a + U" x " + b + U"" + a + U"\nfiller " + miss + U"\n" + b},
      {"CRLF lines", U"one\r\n" + a + U"\r\n\r\ntwo " + b + U" three\r\n" + miss + U"\r\n"},
      {"lines at each piece border", [&] {
         // 60 lines of 0 to 6 fillers, with a hit on every third line, so small pieces have their
         // borders before, inside and after hits and line ends.
         std::u32string t;
         for (int i = 0; i < 60; ++i)
           t += std::u32string(static_cast<size_t>(i % 7), U'x') + (i % 3 == 0 ? a : miss) + U"\n";
         return t;
       }()},
      {"a hit that is the whole file", b},
      {"no hit", miss + U"\n" + miss},
  };
  // The search text is always UTF-8; Unicode mode serves the UTF-16 file and Normal mode every
  // byte form, Windows-1252 included.
  const SearchCriteria criteria =
      SearchCriteria::FromUtf8Input("bär", store == Store::Utf16 ? TextMode::Unicode : TextMode::Normal, caseSensitive);
  TestDir dir;
  for (const Layout& layout : layouts) {
    const Built built = Build(layout.text, store);
    const std::string path = dir.File("f.txt", built.bytes);
    // Pieces of 1 and 5 bytes split hits and line ends, while 256 KiB reads each file here in one
    // piece.
    for (size_t piece : {size_t{1}, size_t{5}, size_t{64}, size_t{256 * 1024}}) {
      SCOPED_TRACE(std::string(Name(store)) + ", " + layout.name + ", pieces of " + std::to_string(piece));
      PlaceOptions options;
      options.pieceSize = piece;
      PlaceFinder finder(criteria, store == Store::Utf16 ? TextMode::Unicode : TextMode::Normal, options);
      Collect sink;
      EXPECT_EQ(finder.Find(dirreader::FoundEntry::FromTyp(path, 0), sink), PlaceOutcome::Done);
      ExpectPlaces(sink.places, Reference(built, store), true);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(StoredForms, PlaceTable,
                         ::testing::Combine(::testing::Values(Store::Cp1252, Store::Utf8Nfc, Store::Utf8Nfd, Store::Utf16),
                                            ::testing::Bool()));

std::vector<Place> PlacesOf(const std::string& path, const SearchCriteria& criteria, TextMode mode,
                            PlaceOptions options = {}, PlaceOutcome* outcome = nullptr) {
  PlaceFinder finder(criteria, mode, options);
  Collect sink;
  const PlaceOutcome o = finder.Find(dirreader::FoundEntry::FromTyp(path, 0), sink);
  if (outcome) *outcome = o;
  return sink.places;
}

// Searching "aa" in "aaa" gives candidates at 0 and 1, and only the leftmost ones that do not
// overlap count: "aaaa" gives hits at 0 and 2, and the last a of "[aa]a" gives none.
TEST(PlaceFinder, OverlappingCandidatesGiveTheLeftmostHitsThatDoNotOverlap) {
  TestDir dir;
  struct Case {
    std::u32string marked;
  } cases[] = {{U"[aa][aa]"}, {U"[aa]a"}, {U"x[aa][aa]a\n[aa]"}, {U"[AA][aA]"}};
  const SearchCriteria criteria = SearchCriteria::FromUtf8Input("aa", TextMode::Normal, false);
  for (const Case& c : cases) {
    const Built built = Build(c.marked, Store::Utf8Nfc);
    const std::string path = dir.File("f.txt", built.bytes);
    for (size_t piece : {size_t{1}, size_t{3}, size_t{4096}}) {
      PlaceOptions options;
      options.pieceSize = piece;
      ExpectPlaces(PlacesOf(path, criteria, TextMode::Normal, options), Reference(built, Store::Utf8Nfc), true);
    }
  }
}

TEST(PlaceFinder, AVeryLongLineIsCutAroundItsHits) {
  TestDir dir;
  for (Store store : {Store::Utf8Nfc, Store::Utf16}) {
    SCOPED_TRACE(Name(store));
    std::u32string text = U"head\n";
    // Character positions at the start, near the start, in the middle and near the end of a
    // 600000-character line.
    const size_t hitsAt[] = {0, 1000, 300000, 599000};
    std::u32string line(600000, U'x');
    // Replaced from the last position back, since each "[bär]" is 2 characters longer than the 3
    // it replaces and would shift the positions after it.
    for (size_t i = std::size(hitsAt); i-- > 0;) line.replace(hitsAt[i], 3, U"[bär]");
    text += line + U"\ntail\n";
    const Built built = Build(text, store);
    const std::string path = dir.File("long.txt", built.bytes);
    const TextMode mode = store == Store::Utf16 ? TextMode::Unicode : TextMode::Normal;
    for (size_t piece : {size_t{4096}, size_t{256 * 1024}}) {
      PlaceOptions options;
      options.pieceSize = piece;
      // One context line on each side, expected whole as "head" and "tail" although the hit line
      // is cut.
      options.contextLines = 1;
      const std::vector<Place> got = PlacesOf(path, SearchCriteria::FromUtf8Input("BÄR", mode, false), mode, options);
      const std::vector<Expected> want = Reference(built, store);
      ExpectPlaces(got, want, false);
      ASSERT_EQ(got.size(), 1u);
      // The bound allows 4 bytes, the most a UTF-8 character takes, for each of mostTextChars
      // characters.
      EXPECT_LT(got[0].text.size(), 4 * options.mostTextChars);
      EXPECT_NE(got[0].text.find("…"), std::string::npos);
      EXPECT_EQ(got[0].text.rfind("…"), got[0].text.size() - 3);  // the line goes on after the last hit
      ASSERT_EQ(got[0].before.size(), 1u);
      EXPECT_EQ(got[0].before[0].text, "head");
      ASSERT_EQ(got[0].after.size(), 1u);
      EXPECT_EQ(got[0].after[0].text, "tail");
    }
  }
}

// A line cut around its hits (over mostTextChars characters, and over the bytes a line is kept
// whole) ends at its CR LF as a short one does: the CR is no part of the text.
TEST(PlaceFinder, ACutCrlfLineEndsWithoutItsCr) {
  TestDir dir;
  for (Store store : {Store::Utf8Nfc, Store::Utf16}) {
    const TextMode mode = store == Store::Utf16 ? TextMode::Unicode : TextMode::Normal;
    // Two lengths of filler before the hit, which sits directly before the CR LF or is followed by
    // "yz".
    for (size_t length : {size_t{1500}, size_t{10000}}) {
      for (const std::u32string ending : {U"", U"yz"}) {
        const std::u32string text =
            U"first\r\n" + std::u32string(length, U'x') + U"[bär]" + ending + U"\r\nnext\r\n";
        const Built built = Build(text, store);
        const std::string path = dir.File("crlf.txt", built.bytes);
        // Pieces of 1 and 7 bytes can end a piece between the CR and its LF.
        for (size_t piece : {size_t{1}, size_t{7}, size_t{4096}, size_t{256 * 1024}}) {
          SCOPED_TRACE(std::string(Name(store)) + ", " + std::to_string(length) + " characters, pieces of " +
                       std::to_string(piece));
          PlaceOptions options;
          options.pieceSize = piece;
          const std::vector<Place> got = PlacesOf(path, SearchCriteria::FromUtf8Input("BÄR", mode, false), mode, options);
          ASSERT_EQ(got.size(), 1u);
          EXPECT_EQ(got[0].line, 2u);
          // rfind from position 0 checks that the text starts with "…", so the filler before the
          // hit was cut.
          EXPECT_EQ(got[0].text.rfind("…", 0), 0u) << "cut before the hit";
          // The ending is ASCII, so copying its char32_t values into chars gives its UTF-8 bytes.
          const std::string shownEnd = "bär" + std::string(ending.begin(), ending.end());
          ASSERT_GE(got[0].text.size(), shownEnd.size());
          EXPECT_EQ(got[0].text.substr(got[0].text.size() - shownEnd.size()), shownEnd) << got[0].text;
        }
      }
    }
  }
}

TEST(PlaceFinder, ALongLineWithManyHitsComesInSeveralPlaces) {
  TestDir dir;
  std::string line;
  // 20000 times "ab Wort ": a 160000-byte line with a hit every 8 bytes.
  for (int i = 0; i < 20000; ++i) line += "ab Wort ";
  const std::string path = dir.File("dense.txt", "first\n" + line + "\n");
  PlaceOptions options;
  options.pieceSize = 1000;
  const std::vector<Place> got = PlacesOf(path, SearchCriteria::FromUtf8Input("wort", TextMode::Normal, false),
                                          TextMode::Normal, options);
  size_t hits = 0;
  for (const Place& p : got) {
    EXPECT_EQ(p.line, 2u);
    EXPECT_LE(p.text.size(), 4 * options.mostTextChars + 8);
    for (auto [b, e] : p.hits) EXPECT_EQ(p.text.substr(b, e - b), "Wort");
    hits += p.hits.size();
  }
  // The hits over all places add up to the 20000 in the line, and each shown span reads "Wort".
  EXPECT_EQ(hits, 20000u);
  EXPECT_GT(got.size(), 1u);
}

TEST(PlaceFinder, ContextLinesAreShownOnce) {
  TestDir dir;
  std::string text;
  for (int i = 1; i <= 12; ++i) text += (i == 4 || i == 6 || i == 12 ? "hit " : "line ") + std::to_string(i) + "\n";
  const std::string path = dir.File("f.txt", text);
  PlaceOptions options;
  options.contextLines = 2;
  const std::vector<Place> got = PlacesOf(path, SearchCriteria::FromUtf8Input("hit", TextMode::Normal, false),
                                          TextMode::Normal, options);
  auto lines = [](const std::vector<places::ContextLine>& c) {
    std::vector<uint64_t> out;
    for (const auto& l : c) out.push_back(l.line);
    return out;
  };
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(lines(got[0].before), (std::vector<uint64_t>{2, 3}));
  EXPECT_EQ(lines(got[0].after), (std::vector<uint64_t>{5}));
  EXPECT_EQ(lines(got[1].before), (std::vector<uint64_t>{}));
  EXPECT_EQ(lines(got[1].after), (std::vector<uint64_t>{7, 8}));
  EXPECT_EQ(lines(got[2].before), (std::vector<uint64_t>{10, 11}));
  EXPECT_EQ(lines(got[2].after), (std::vector<uint64_t>{}));
  EXPECT_EQ(got[0].before[0].text, "line 2");
}

TEST(PlaceFinder, MostPlacesThenMore) {
  TestDir dir;
  const std::string path = dir.File("f.txt", "a x\nb x\nc x\n");
  PlaceOptions options;
  options.mostPlaces = 2;
  options.contextLines = 1;
  PlaceOutcome outcome{};
  const std::vector<Place> got =
      PlacesOf(path, SearchCriteria::FromUtf8Input("x", TextMode::Normal, true), TextMode::Normal, options, &outcome);
  EXPECT_EQ(outcome, PlaceOutcome::MorePlaces);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].line, 2u);
  options.mostPlaces = 3;
  PlacesOf(path, SearchCriteria::FromUtf8Input("x", TextMode::Normal, true), TextMode::Normal, options, &outcome);
  EXPECT_EQ(outcome, PlaceOutcome::Done);
}

TEST(PlaceFinder, SixteenBitTextAtAnOddOffsetCountsItsOwnLines) {
  TestDir dir;
  // One stray byte, then 16-bit text: its units stand at odd offsets.
  std::string bytes(1, '\x01');
  // After the stray byte the 16-bit text starts at byte 1, so its LF units stand at offsets 7 and
  // 23.
  bytes += Encode(U"one\ntwo bär\n", Store::Utf16);
  const std::string path = dir.File("f.txt", bytes);
  const std::vector<Place> got =
      PlacesOf(path, SearchCriteria::FromUtf8Input("BÄR", TextMode::Unicode, false), TextMode::Unicode);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].line, 2u);
  // The hit comes 8 units ("one\ntwo ") after the stray byte: 1 + 16 = 17.
  EXPECT_EQ(got[0].offset, 1u + 2 * 8);
  EXPECT_EQ(got[0].text, "two bär");
}

TEST(PlaceFinder, ByteListsGiveEachHitWithTheBytesAround) {
  TestDir dir;
  // The explicit length of 8 keeps the leading NUL, giving the bytes 00 01 41 42 FF 7A 41 42 with
  // "AB" at offsets 2 and 6.
  const std::string path = dir.File("f.bin", std::string("\x00\x01" "AB" "\xFF" "zAB", 8));
  PlaceOptions options;
  options.hexReach = 2;
  const std::vector<Place> got =
      PlacesOf(path, SearchCriteria::FromUtf8Input("41;42", TextMode::Hex, true), TextMode::Hex, options);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].offset, 2u);
  EXPECT_FALSE(got[0].line);
  // hex lists the shown bytes in lowercase, hexChars shows each byte as its character or '.', and
  // hexHitBegin and hexHitEnd index the hit among the shown bytes.
  EXPECT_EQ(got[0].hex, "00 01 41 42 ff 7a");
  EXPECT_EQ(got[0].hexChars, "..AB.z");
  EXPECT_EQ(got[0].hexHitBegin, 2u);
  EXPECT_EQ(got[0].hexHitEnd, 4u);
  EXPECT_EQ(got[1].offset, 6u);
  // Two bytes are shown before the second hit and none after it, since the file ends there.
  EXPECT_EQ(got[1].hex, "ff 7a 41 42");
  EXPECT_EQ(got[1].hexHitBegin, 2u);

  // Many bytes on either side: only the reach of each is shown, however the file is read.
  const std::string wide = dir.File("wide.bin", std::string(100, 'x') + "AB" + std::string(5000, 'y'));
  // The expected view holds 16 bytes on each side of the hit with default options, whatever the
  // piece size.
  std::string expected;
  for (int i = 0; i < 16; ++i) expected += "78 ";
  expected += "41 42";
  for (int i = 0; i < 16; ++i) expected += " 79";
  for (size_t piece : {size_t{1}, size_t{7}, size_t{4096}, size_t{256 * 1024}}) {
    SCOPED_TRACE("pieces of " + std::to_string(piece));
    PlaceOptions defaults;
    defaults.pieceSize = piece;
    const std::vector<Place> one =
        PlacesOf(wide, SearchCriteria::FromUtf8Input("41;42", TextMode::Hex, true), TextMode::Hex, defaults);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].offset, 100u);
    EXPECT_EQ(one[0].hex, expected);
    EXPECT_EQ(one[0].hexChars, std::string(16, 'x') + "AB" + std::string(16, 'y'));
    EXPECT_EQ(one[0].hexHitBegin, 16u);
    EXPECT_EQ(one[0].hexHitEnd, 18u);
  }
}

// The entry carries the status lstat gave when the file was listed; the same finder reads the file
// once, then reports Changed after it is rewritten.
TEST(PlaceFinder, AFileChangedSinceItWasListedHasNoPlaces) {
  TestDir dir;
  const std::string path = dir.File("f.txt", "a hit\n");
  struct stat st;
  ASSERT_EQ(lstat(path.c_str(), &st), 0);
  dirreader::FoundEntry entry = dirreader::FoundEntry::FromWalk(path, platform::kAttrArchive);
  entry.status = platform::EntryStatus::Of(st);
  PlaceFinder finder(SearchCriteria::FromUtf8Input("hit", TextMode::Normal, false), TextMode::Normal);
  Collect sink;
  EXPECT_EQ(finder.Find(entry, sink), PlaceOutcome::Done);
  EXPECT_EQ(sink.places.size(), 1u);
  // The new content is longer, so the file's size no longer matches the status recorded in entry.
  dir.File("f.txt", "a hit, and more\n");
  sink.places.clear();
  EXPECT_EQ(finder.Find(entry, sink), PlaceOutcome::Changed);
  EXPECT_TRUE(sink.places.empty());
}

// Each "hit\n" is 4 bytes, so a 64-byte piece holds 16 hits; the sink sets cancel on every place,
// and fewer than 100 of 1000 taken shows the reading stopped early.
TEST(PlaceFinder, CancelEndsTheReadingBetweenPieces) {
  TestDir dir;
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "hit\n";
  const std::string path = dir.File("f.txt", text);
  std::atomic<bool> cancel{false};
  struct CancelAtFirst : places::PlaceSink {
    std::atomic<bool>* cancel;
    size_t taken = 0;
    bool Take(Place&&) override {
      ++taken;
      *cancel = true;
      return true;
    }
  } sink;
  sink.cancel = &cancel;
  PlaceOptions options;
  options.pieceSize = 64;
  PlaceFinder finder(SearchCriteria::FromUtf8Input("hit", TextMode::Normal, false), TextMode::Normal, options);
  EXPECT_EQ(finder.Find(dirreader::FoundEntry::FromTyp(path, 0), sink, &cancel), PlaceOutcome::Cancelled);
  EXPECT_LT(sink.taken, 100u);
}

TEST(PlaceFinder, OnlyRegularFilesAreRead) {
  TestDir dir;
  const std::string fifo = dir.Path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  PlaceFinder finder(SearchCriteria::FromUtf8Input("x", TextMode::Normal, false), TextMode::Normal);
  Collect sink;
  EXPECT_EQ(finder.Find(dirreader::FoundEntry::FromTyp(fifo, 0), sink), PlaceOutcome::Unreadable);
  EXPECT_EQ(finder.Find(dirreader::FoundEntry::FromTyp(dir.Path("missing"), 0), sink), PlaceOutcome::Unreadable);
}

// Only as many lines as asked are given, and each call replaces what lines held. CR LF is dropped,
// a lone 0xE4 shows as ä and ESC as ␛, and UTF-16LE with a byte order mark is decoded without the
// mark. The binary file and the directory give false.
TEST(FirstLines, TextFilesGiveTheirFirstLines) {
  TestDir dir;
  std::vector<std::string> lines;
  EXPECT_TRUE(places::FirstLines(dir.File("a.txt", "eins\r\nzwei \xE4\n\x1B" "drei\nvier\n"), 3, lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"eins", "zwei ä", "␛drei"}));
  EXPECT_TRUE(places::FirstLines(dir.File("u.txt", "\xFF\xFE" + Encode(U"bär\nzwei", Store::Utf16)), 5, lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"bär", "zwei"}));
  EXPECT_FALSE(places::FirstLines(dir.File("b.bin", std::string("ELF\0\0\1", 6)), 3, lines));
  EXPECT_FALSE(places::FirstLines(dir.Path(), 3, lines));
}

}  // namespace

namespace {

// A Find that starts where the content check reported its first hit must give the same lines,
// offsets, text and context as a Find from the start.
TEST(PlaceFinder, WhatTheContentCheckReadIsNotSearchedAgain) {
  TestDir dir;
  std::string text;
  for (int i = 0; i < 3000; ++i) text += i == 2000 || i == 2500 ? "ein Wort\r\n" : "eine Zeile\n";
  const std::string path = dir.File("f.txt", text);
  const SearchCriteria criteria = SearchCriteria::FromUtf8Input("wort", TextMode::Normal, false);
  ContentScanner scanner(PrepareSearch(criteria.forms), ScannerOptions{.pieceSize = 1000});
  scanner.CountLines(2);
  ASSERT_TRUE(scanner.FileContains(path));
  const HitStart start = scanner.WhereHitsStart();
  // The resume point must lie well inside the file and not beyond the bytes known to hold no hit.
  ASSERT_GT(start.bytesWithoutHit, 10000u);
  ASSERT_GT(start.from.offset, 10000u);
  ASSERT_LE(start.from.offset, start.bytesWithoutHit);
  PlaceOptions options;
  options.pieceSize = 1000;
  options.contextLines = 1;
  PlaceFinder finder(criteria, TextMode::Normal, options);
  Collect hinted, full;
  finder.Find(dirreader::FoundEntry::FromTyp(path, 0), hinted, nullptr, start);
  finder.Find(dirreader::FoundEntry::FromTyp(path, 0), full);
  ASSERT_EQ(hinted.places.size(), 2u);
  ASSERT_EQ(full.places.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(hinted.places[i].line, full.places[i].line);
    EXPECT_EQ(hinted.places[i].offset, full.places[i].offset);
    EXPECT_EQ(hinted.places[i].text, "ein Wort");
    EXPECT_EQ(hinted.places[i].before[0].text, "eine Zeile");
  }
  EXPECT_EQ(hinted.places[0].line, 2001u);
}

}  // namespace
