/*
 * Checks the cp1252 helpers: byte-wise case mapping between letter pairs, the whole-string Upper
 * and Lower, and conversion to and from UTF-8. All 256 bytes must come back unchanged from UTF-8,
 * and FromUtf8 must give no value for input it cannot map.
 */
#include "platform/core/CodePage1252.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePage1252, CaseFoldsByTheLetterPairs) {
  struct Pair {
    unsigned char lower, upper;
  };
  const Pair pairs[] = {{'a', 'A'}, {'z', 'Z'}, {0xE4, 0xC4} /* ä */, {0xE9, 0xC9} /* é */,
                        {0xFE, 0xDE} /* þ */, {0x9A, 0x8A} /* š */, {0x9C, 0x8C} /* œ */,
                        {0x9E, 0x8E} /* ž */, {0xFF, 0x9F} /* ÿ */};
  for (const Pair& p : pairs) {
    EXPECT_EQ(cp1252::ToUpper(p.lower), p.upper) << int(p.lower);
    EXPECT_EQ(cp1252::ToLower(p.upper), p.lower) << int(p.upper);
  }
  // No letters, or no pair: unchanged both ways.
  const unsigned char same[] = {'1', '@', '[', 0xF7 /* ÷ */, 0xD7 /* × */, 0xDF /* ß */,
                                0xB5 /* µ */};
  // Each of these bytes must map to itself both ways, so it stays as it is inside a word that
  // Upper or Lower changes.
  for (unsigned char c : same) {
    EXPECT_EQ(cp1252::ToUpper(c), c) << int(c);
    EXPECT_EQ(cp1252::ToLower(c), c) << int(c);
  }
  EXPECT_EQ(cp1252::Upper("gr\xfc\xdf" "e"), "GR\xdc\xdf" "E");
  EXPECT_EQ(cp1252::Lower("\xc4RGER"), "\xe4rger");
}

TEST(CodePage1252, EveryByteRoundTripsThroughUtf8) {
  for (int b = 0; b < 256; ++b) {
    std::string one(1, static_cast<char>(b));
    // Even a byte the code page leaves undefined, such as 0x81, comes back, because ToCodePoint
    // maps it to the code point of the same number.
    auto back = cp1252::FromUtf8(cp1252::ToUtf8(one));
    ASSERT_TRUE(back.has_value()) << b;
    EXPECT_EQ(*back, one) << b;
  }
  EXPECT_EQ(cp1252::ToCodePoint(0x80), U'\u20AC');
  EXPECT_EQ(cp1252::ToCodePoint(0x81), 0x81u);  // undefined: itself
  EXPECT_EQ(cp1252::ToUtf8("\x80"), "\xe2\x82\xac");
}

TEST(CodePage1252, FromUtf8RefusesWhatItCannotHold) {
  const char* bad[] = {"\xc3",             // cut short
                       "\xc0\x80",         // overlong
                       "\xed\xa0\x80",     // surrogate
                       "\xc4\x80",         // U+0100: not in the code page
                       "\xff", "a\x80"};   // no UTF-8 at all
  // The last input starts with plain ASCII, yet one bad byte leaves FromUtf8 with no value at all.
  for (const char* s : bad) EXPECT_FALSE(cp1252::FromUtf8(s).has_value()) << s;
  EXPECT_EQ(cp1252::FromUtf8("\xc3\xa4\xe2\x82\xac"), std::string("\xe4\x80"));
}

}  // namespace
