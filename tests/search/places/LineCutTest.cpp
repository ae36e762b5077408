/*
 * Checks places::VisibleHead, which shows the start of a line's bytes: it keeps at most mostChars
 * units (bytes, or 16-bit units for UTF-16LE), leaves out a character that would not fit whole,
 * shows control bytes as pictures such as ␛, and ends with "…" when bytes were left out or
 * cutBefore is set.
 */
#include "search/places/LineCut.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using places::LineEncoding;

// Writes each 16-bit unit low byte first, so a character beyond U+FFFF arrives as its two
// surrogate units.
std::string Utf16(std::u16string_view units) {
  std::string bytes;
  for (char16_t u : units) bytes += {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
  return bytes;
}

// A line's head is cut after at most mostChars units, never inside a character, and "…" says so.
TEST(LineCut, AHeadIsCutBetweenCharacters) {
  struct Case {
    const char* name;
    std::string bytes;
    LineEncoding encoding;
    // Counted in the encoding's units: "ab\xC3\xA4x" with 4 keeps abä in 4 bytes, and in UTF-16
    // "a" plus the two-unit pair for U+1F600 fill 3.
    size_t mostChars;
    bool cutBefore;
    std::string shown;
  } cases[] = {
      {"short line whole", "Rechnung", LineEncoding::Bytes, 8, false, "Rechnung"},
      {"cut after the head", "Rechnung", LineEncoding::Bytes, 4, false, "Rech…"},
      {"kept whole but cut before", "Rech", LineEncoding::Bytes, 4, true, "Rech…"},
      {"umlaut across the cut", "abc\xC3\xA4x", LineEncoding::Bytes, 4, false, "abc…"},
      {"umlaut just inside", "ab\xC3\xA4x", LineEncoding::Bytes, 4, false, "abä…"},
      {"euro sign across the cut", "a\xE2\x82\xAC", LineEncoding::Bytes, 3, false, "a…"},
      {"controls as pictures", "a\x1B" "bc", LineEncoding::Bytes, 3, false, "a␛b…"},
      {"16-bit whole", Utf16(u"Bär"), LineEncoding::Utf16LE, 3, false, "Bär"},
      {"16-bit cut", Utf16(u"Bären"), LineEncoding::Utf16LE, 3, false, "Bär…"},
      {"16-bit pair across the cut", Utf16(u"ab\U0001F600"), LineEncoding::Utf16LE, 3, false, "ab…"},
      {"16-bit pair just inside", Utf16(u"a\U0001F600b"), LineEncoding::Utf16LE, 3, false, "a\U0001F600…"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(places::VisibleHead(c.bytes, c.encoding, c.mostChars, c.cutBefore), c.shown);
  }
}

}  // namespace
