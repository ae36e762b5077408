/*
 * Checks the text helpers behind the search criteria: Windows-1252 bytes turned into UTF-16LE, a
 * hex number read into a double, a list split into 1-based slots, and a value list parsed into one
 * byte per item. Each test is a table of inputs with their expected results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "search/engine/SearchTextEncodings.h"

namespace {

// Each input byte becomes one UTF-16 unit written low byte first, so every character takes two
// bytes, a NUL included.
TEST(ToUnicodeBytes, Cases) {
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"", ""},
      {"Ab", std::string("A\0b\0", 4)},
      {"\xE4", std::string("\xE4\0", 2)},         // ä: U+00E4
      {"\x80", "\xAC\x20"},                       // €: U+20AC
      {"\x9F", "\x78\x01"},                       // Ÿ: U+0178
      {std::string("\0", 1), std::string("\0\0", 2)},
      {"\x81", std::string("\x81\0", 2)},         // undefined byte: itself
  };
  for (const auto& c : cases) EXPECT_EQ(ToUnicodeBytes(c.text), c.expected) << c.text;
}

// Blanks around the digits and a 0x or &H prefix are skipped. A blank between digits counts as a 0
// digit ("4 1" is 0x401, 1025), and text without a hex digit gives 0.
TEST(HexValue, Cases) {
  const struct {
    std::string text;
    double expected;
  } cases[] = {
      {"41", 65},     {" 42 ", 66},     {"F", 15},        {"9", 9},       {"f", 15},
      {"0x41", 65},   {"&H41", 65},     {"100", 256},     {"4 1", 1025},  {"", 0},
      {"   ", 0},     {"zz", 0},        {"\t41", 65},     {"ffff", 65535},
      // A long run of leading zeros must not overflow into a wrong value.
      {std::string(400, '0') + "41", 65},
  };
  for (const auto& c : cases) EXPECT_EQ(HexValue(c.text), c.expected) << "'" << c.text << "'";
  // 300 F digits make 2^1200, which is past the largest double, so the result is infinity rather
  // than a wrong finite value.
  EXPECT_TRUE(std::isinf(HexValue(std::string(300, 'F'))));
}

// The first character names the separator, so ",a;b,c" splits on commas only and keeps "a;b" as
// one item. Items fill slots 1..n, slot 0 stays empty, and n is returned.
TEST(SplitList, Cases) {
  const struct {
    std::string text;
    bool trim;
    std::vector<std::string> items;  // slots 1..n
  } cases[] = {
      {"", false, {}},
      {";", false, {}},
      {";a", false, {"a"}},
      {";a;b", false, {"a", "b"}},
      {";a;;b;", false, {"a", "", "b", ""}},
      {"; a ; b", false, {" a ", " b"}},
      {"; a ; b", true, {"a", "b"}},
      {",a;b,c", false, {"a;b", "c"}},
      {";;", false, {"", ""}},
  };
  for (const auto& c : cases) {
    // The vector is seeded with a stale slot to show that it is replaced, not appended to.
    std::vector<std::string> items{"stale"};
    int32_t n = SplitList(c.text, c.trim, items);
    ASSERT_EQ(n, static_cast<int32_t>(c.items.size())) << c.text;
    ASSERT_EQ(items.size(), c.items.size() + 1) << c.text;
    EXPECT_EQ(items[0], "") << c.text;
    for (size_t i = 0; i < c.items.size(); ++i) EXPECT_EQ(items[i + 1], c.items[i]) << c.text;
  }
}

// Empty items are skipped, but a blank item counts as 0. Decimal values round half to even, so
// 65.5 and 66.5 both give 66 ("B"). Each item outside 0..255, such as -0.6 and 255.5, is dropped
// on its own.
TEST(ParseValueList, Cases) {
  const struct {
    std::string text;
    bool hex;
    std::string expected;
  } cases[] = {
      {"41;42;43", true, "ABC"},
      {"41; 42 ;43", true, "ABC"},
      {"F", true, "\x0F"},
      {"9", true, "\x09"},
      {"0x41;&H41", true, "AA"},
      {"100", true, ""},
      {"41 42", true, ""},
      {";;41;;", true, "A"},
      {"", true, ""},
      {"41; ;42", true, std::string("A\0B", 3)},  // a blank item reads as 0
      {"ff;FF", true, "\xFF\xFF"},
      {"65;66", false, "AB"},
      {"256;-1", false, ""},
      {"65.5", false, "B"},
      {"66.5", false, "B"},
      {"abc", false, std::string("\0", 1)},
      {"-0.5", false, std::string("\0", 1)},  // rounds to 0
      {"-0.6;255.5;255.4", false, "\xFF"},
      {"6 5", false, "A"},                      // blanks inside the number are skipped
      {"1e999;1e2", false, "d"},                // a number too large for a double is dropped
      {std::string(400, '9'), false, ""},
      {"&H41;&O101", false, "AA"},
      {"300;20000000000000000000000", true, ""},
      {std::string(300, 'F'), true, ""},
      {"Rechnung;x", false, std::string("\0\0", 2)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ParseValueList(c.text, c.hex), c.expected) << "'" << c.text << "' hex " << c.hex;
}

}  // namespace
