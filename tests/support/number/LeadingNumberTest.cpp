/*
 * Tests LeadingNumber, which reads the number at the start of a text and ignores the rest, and
 * RoundHalfEven, which rounds halves to the even integer.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <string>

#include "support/LeadingNumber.h"

namespace {

// Traced rules: whitespace inside the number is skipped ("1 2 3" is 123). One sign may lead. D
// works as an exponent letter like E. "&H" and "&O" start hex and octal, read up to the first
// invalid digit. Values past the double range stop at ±DBL_MAX, and ones too small become 0.
TEST(LeadingNumber, Cases) {
  const struct {
    std::string text;
    double expected;
  } cases[] = {
      {"", 0},
      {"abc", 0},
      {"   ", 0},
      {"42", 42},
      {"12abc", 12},
      {"  -4", -4},
      {"+5", 5},
      {"- 5", -5},
      {"--5", 0},
      {"1 2 3", 123},
      {"\t4\n2", 42},
      {"1.5", 1.5},
      {".5", 0.5},
      {"5.", 5},
      {".", 0},
      {"1.2.3", 1.2},
      {"1,5", 1},
      {"65.5", 65.5},
      {"1e3", 1000},
      {"1.5E3", 1500},
      {"2D2", 200},
      {"1e+2", 100},
      {"1e-2", 0.01},
      {"5e", 5},
      {"5e+", 5},
      {"e5", 0},
      {"&H41", 65},
      {"&hff", 255},
      {"&HFFG1", 255},
      {"&H", 0},
      {"&O17", 15},
      {"&o8", 0},
      {"& H 1 0", 16},
      {"-&H10", 0},
      {"1e-400", 0},
      {"1e400", DBL_MAX},
      {"-1e400", -DBL_MAX},
      {std::string(400, '9'), DBL_MAX},
      {"1" + std::string(400, '0') + "e-5", DBL_MAX},
      {"0." + std::string(400, '0') + "1e5", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(LeadingNumber(c.text), c.expected) << "'" << c.text << "'";
}

// "." stays the decimal point when the program runs under a locale that writes ",".
TEST(LeadingNumber, IgnoresTheLocale) {
  // Saves the current LC_NUMERIC name so it can be restored after the German run.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  std::string saved = old ? old : "C";
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE"))
    GTEST_SKIP() << "no German locale on this machine";
  EXPECT_EQ(LeadingNumber("1.5"), 1.5);
  EXPECT_EQ(LeadingNumber("1,5"), 1);
  std::setlocale(LC_NUMERIC, saved.c_str());
}

// 2.5 and 66.5 go down to 2 and 66, while 1.5 and 65.5 go up to 2 and 66; -0.5 gives 0.
TEST(RoundHalfEven, Cases) {
  const struct {
    double value;
    long long expected;
  } cases[] = {
      {0.5, 0},  {1.5, 2},   {2.5, 2},   {-0.5, 0},  {-1.5, -2}, {65.5, 66}, {66.5, 66},
      {0.49, 0}, {0.51, 1},  {-2.5, -2}, {255.5, 256}, {3.0, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.expected) << c.value;
}

}  // namespace
