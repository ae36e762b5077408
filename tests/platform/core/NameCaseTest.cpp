#include "platform/core/NameCase.h"

#include <gtest/gtest.h>

namespace {

TEST(NameCase, UpperFoldsUtf8AndKeepsOtherBytes) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"abc.txt", "ABC.TXT"},
      {"\xc3\xa4\xc3\xb6\xc3\xbc", "\xc3\x84\xc3\x96\xc3\x9c"},  // äöü -> ÄÖÜ
      {"\xc3\x9f", "\xc3\x9f"},                                  // ß stays
      {"\xc3\xbf", "\xc5\xb8"},                                  // ÿ -> Ÿ
      {"\xc5\x82", "\xc5\x81"},                                  // ł -> Ł
      {"\xce\xb1\xcf\x82", "\xce\x91\xce\xa3"},                  // ας -> ΑΣ
      {"\xd1\x8f\xd1\x91", "\xd0\xaf\xd0\x81"},                  // яё -> ЯЁ
      {"a\xff" "b", "A\xff" "B"},                                // not UTF-8: kept
      {"x\xc3", "X\xc3"},                                        // cut sequence: kept
      {"\xe4rger", "\xe4RGER"},                                  // a Latin-1 byte: kept
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(namecase::Upper(c.in), c.out) << c.in;
}

TEST(NameCase, CompareIgnoresCase) {
  EXPECT_EQ(namecase::CompareNoCase("Readme.TXT", "readme.txt"), 0);
  EXPECT_LT(namecase::CompareNoCase("a", "B"), 0);
  EXPECT_GT(namecase::CompareNoCase("b", "A"), 0);
  EXPECT_LT(namecase::CompareNoCase("a", "ab"), 0);
  EXPECT_EQ(namecase::CompareNoCase("\xc3\xa4x", "\xc3\x84X"), 0);
  EXPECT_GT(namecase::CompareNoCase("\xc3\xa4" "b", "\xc3\x84" "a"), 0);
  EXPECT_TRUE(namecase::EqualNoCase("\xff" "a", "\xff" "A"));
  EXPECT_FALSE(namecase::EqualNoCase("\xff", "\xfe"));
}

TEST(NameCase, BytesThatAreNoUtf8FoldByWindows1252Pairs) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  const Case cases[] = {
      {"\xe4rger", "\xc4RGER", true},    // ä/Ä
      {"\x9a" "a", "\x8a" "A", true},      // š/Š
      {"\xff", "\x9f", true},              // ÿ/Ÿ
      {"\xe9t\xe9", "\xc9T\xc9", true},
      {"\xf7", "\xd7", false},             // ÷ and × are no pair
      {"\xe4", "\xc3\xa4", false},         // a Latin-1 byte is never the UTF-8 character
      {"\xe3\x84", "\xc3\x84", false},     // even where its upper case would spell one
  };
  for (const Case& c : cases) EXPECT_EQ(namecase::EqualNoCase(c.a, c.b), c.equal) << c.a;
  EXPECT_LT(namecase::CompareNoCase("\xe4" "a", "\xc4" "b"), 0);
  // The sort key orders and equates as the comparison does.
  const char* names[] = {"a", "B", "\xe4rger", "\xc4RGER", "\xc3\xa4", "\xc3\x84X", "\xff",
                         "\x9f", "z\xe4", "Z\xc4", "\xe3\x84", "\xc3\x84", "", "\xed\xb3\x84"};
  auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (const char* x : names)
    for (const char* y : names)
      EXPECT_EQ(sign(namecase::FoldKey(x).compare(namecase::FoldKey(y))),
                namecase::CompareNoCase(x, y))
          << x << " / " << y;
}

}  // namespace
