/*
 * Tests ProperCase over a table of inputs, both with and without lowering the rest of each word:
 * separators, UTF-8 letters, single bytes that are not UTF-8, and the empty string. Also checks
 * namecase::Lower against its upper-case counterpart.
 */
#include "platform/core/NameCase.h"
#include "recent/ProperCase.h"

#include <gtest/gtest.h>

namespace {

TEST(ProperCase, CapitalisesAfterSeparators) {
  struct {
    const char* text;
    // True lowers the letters after each capital ("ÄPFEL/ÖL" gives "Äpfel/Öl"). False keeps them
    // ("hELLO wORLD" gives "HELLO WORLD").
    bool lowerFirst;
    const char* expected;
  } cases[] = {
      {"c:\\my files\\readme.txt", true, "C:\\My Files\\Readme.txt"},
      {"{ABC}", true, "{ABC}"},
      {"{a", true, "{A"},
      {"o'neil-smith", true, "O'neil-Smith"},
      {"hELLO wORLD", false, "HELLO WORLD"},
      {"a.b,c'd)e]f}g", false, "A.b,c'd)e]f}g"},
      // All 22 separators.
      {"x_x-x x/x{x(x[x+x:x&x§x=x;x<x>x|x~x#x\\x\"x\rx\nx", false,
       "X_X-X X/X{X(X[X+X:X&X§X=X;X<X>X|X~X#X\\X\"X\rX\nX"},
      {"äpfel über", true, "Äpfel Über"},
      {"ÄPFEL/ÖL", true, "Äpfel/Öl"},
      {"a\xA7" "b", false, "A\xA7" "B"},  // § as a Windows-1252 byte
      {"\xE4" "b c", true, "\xE4" "b C"},  // a byte that is no UTF-8 stays
      {"", true, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ProperCase(c.text, c.lowerFirst), c.expected) << c.text;
}

TEST(ProperCase, LowerCaseIsTheCounterpartOfUpperCase) {
  EXPECT_EQ(namecase::Lower("ÄÖÜ ABC ΣΑΣ Ÿ Ž İ"), "äöü abc σασ ÿ ž İ");
  // 0xC4 alone is not UTF-8, so it stays as it is while the ASCII letters around it are lowered.
  EXPECT_EQ(namecase::Lower("A\xC4" "B"), "a\xC4" "b");
}

}  // namespace
