#include "platform/core/Utf16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using utf16::ByteOrder;

std::string Bytes(std::u16string_view units, ByteOrder order) {
  std::string bytes;
  for (char16_t u : units) {
    const char low = static_cast<char>(u & 0xFF), high = static_cast<char>(u >> 8);
    bytes += order == ByteOrder::LittleEndian ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

const unsigned char* Data(const std::string& bytes) { return reinterpret_cast<const unsigned char*>(bytes.data()); }

std::u32string FromBytes(const std::string& bytes, ByteOrder order, size_t from = 0) {
  std::u32string out;
  for (size_t i = from; i + 1 < bytes.size();) out += utf16::NextChar(Data(bytes), bytes.size(), i, order);
  return out;
}

// What shown text makes of it: a lone surrogate as U+FFFD.
std::string Shown(const std::string& bytes, ByteOrder order) {
  std::string out;
  utf16::AppendUtf8(out, Data(bytes), bytes.size(), order,
                    [](char32_t cp) { return utf16::IsSurrogate(cp) ? char32_t{0xFFFD} : cp; });
  return out;
}

// The same units read from memory, from bytes in either order, and one at a time, come to the same
// characters; a lone surrogate stays its own value for the reader to judge.
TEST(Utf16, UnitsJoinIntoCharactersAlikeFromEveryForm) {
  struct Case {
    const char* name;
    std::u16string units;
    std::u32string chars;
    std::string shown;
  } cases[] = {
      {"plain", u"Bär", U"Bär", "Bär"},
      {"surrogate pair", u"a\U0001F600b", U"a\U0001F600b", "a\U0001F600b"},
      {"two pairs", u"\U0001D400\U0010FFFF", U"\U0001D400\U0010FFFF", "\U0001D400\U0010FFFF"},
      {"lone high before a letter", {0xD83D, u'x'}, {0xD83D, U'x'}, "\uFFFDx"},
      {"lone high at the end", {u'x', 0xD83D}, {U'x', 0xD83D}, "x\uFFFD"},
      {"lone low", {u'x', 0xDE00, u'y'}, {U'x', 0xDE00, U'y'}, "x\uFFFDy"},
      {"high after high, then low", {0xD83D, 0xD83D, 0xDE00}, {0xD83D, 0x1F600}, "\uFFFD\U0001F600"},
      {"low before high", {0xDE00, 0xD83D}, {0xDE00, 0xD83D}, "\uFFFD\uFFFD"},
      {"byte order mark kept", u"\uFEFFa", U"\uFEFFa", "\uFEFFa"},
      {"nul", {u'a', 0, u'b'}, {U'a', 0, U'b'}, std::string("a\0b", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::u32string fromUnits;
    for (size_t i = 0; i < c.units.size();) fromUnits += utf16::NextChar(c.units, i);
    EXPECT_EQ(fromUnits, c.chars);
    for (ByteOrder order : {ByteOrder::LittleEndian, ByteOrder::BigEndian}) {
      const std::string bytes = Bytes(c.units, order);
      EXPECT_EQ(FromBytes(bytes, order), c.chars);
      EXPECT_EQ(Shown(bytes, order), c.shown);
    }
    // One unit at a time: a high surrogate waits for the next unit, so one at the very end is
    // not given yet.
    std::u32string joined;
    utf16::UnitJoiner joiner;
    for (char16_t u : c.units) joiner.Take(u, [&](char32_t cp) { joined += cp; });
    std::u32string expected = c.chars;
    if (!expected.empty() && utf16::IsHighSurrogate(expected.back())) expected.pop_back();
    EXPECT_EQ(joined, expected);
  }
}

TEST(Utf16, OddBytesByteOrderMarksAndOddStarts) {
  // An odd last byte is no unit: the reader stops before it, shown text marks it.
  EXPECT_EQ(FromBytes(std::string("a\0b", 3), ByteOrder::LittleEndian), U"a");
  EXPECT_EQ(Shown(std::string("a\0b", 3), ByteOrder::LittleEndian), "a\uFFFD");
  // A high surrogate whose low one is cut to a single byte stays alone.
  EXPECT_EQ(FromBytes(std::string("\x3D\xD8\x00", 3), ByteOrder::LittleEndian), std::u32string{0xD83D});
  EXPECT_EQ(Shown(std::string("\x3D\xD8\x00", 3), ByteOrder::LittleEndian), "\uFFFD\uFFFD");
  // A byte order mark is a character: read in the other order it is U+FFFE.
  EXPECT_EQ(FromBytes("\xFF\xFE", ByteOrder::LittleEndian), U"\uFEFF");
  EXPECT_EQ(FromBytes("\xFE\xFF", ByteOrder::BigEndian), U"\uFEFF");
  EXPECT_EQ(FromBytes("\xFF\xFE", ByteOrder::BigEndian), U"\uFFFE");
  // Units may start at an odd offset (a search reads both alignments).
  EXPECT_EQ(FromBytes(std::string("\x00" "a\x00\x3D\xD8\x00\xDE", 7), ByteOrder::LittleEndian, 1), U"a\U0001F600");
}

}  // namespace
