#include "search/places/VisibleText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Visible(const std::string& bytes, places::LineEncoding encoding = places::LineEncoding::Bytes) {
  std::string out;
  places::AppendVisible(out, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), encoding);
  return out;
}

TEST(VisibleText, NormalTextIsUtf8WhereValidElseWindows1252) {
  struct Case {
    std::string bytes, shown;
  } cases[] = {
      {"plain ASCII", "plain ASCII"},
      {"B\xC3\xA4r", "Bär"},                     // valid UTF-8
      {"B\xE4r", "Bär"},                         // Windows-1252
      {"\xC3\xA4 and \xE4 \x80", "ä and ä €"},   // both in one line
      {"\xE2\x82", "â‚"},                        // a cut UTF-8 sequence: its bytes
      {"a\tb", "a\tb"},                          // a tab stays
      {std::string("\0\x1B[31m\r\x7F", 8), "␀␛[31m␍␡"},  // controls are pictures
      {"\xC2\x9B" "x", "\xEF\xBF\xBD" "x"},      // a C1 control (CSI) never comes out as itself
      {"\x81", "\xEF\xBF\xBD"},                  // an undefined code page byte likewise
  };
  for (const Case& c : cases) EXPECT_EQ(Visible(c.bytes), c.shown) << c.bytes;
}

TEST(VisibleText, SixteenBitText) {
  using places::LineEncoding;
  EXPECT_EQ(Visible(std::string("B\0\xE4\0r\0", 6), LineEncoding::Utf16LE), "Bär");
  EXPECT_EQ(Visible(std::string("\x3D\xD8\x00\xDE", 4), LineEncoding::Utf16LE), "\xF0\x9F\x98\x80");  // a pair
  EXPECT_EQ(Visible(std::string("\x3D\xD8" "a\0", 4), LineEncoding::Utf16LE), "\xEF\xBF\xBD" "a");  // lone half
  EXPECT_EQ(Visible(std::string("\x1B\0", 2), LineEncoding::Utf16LE), "␛");
  EXPECT_EQ(Visible(std::string("a\0b", 3), LineEncoding::Utf16LE), "a\xEF\xBF\xBD");  // a cut unit
}

}  // namespace
