/*
 * Checks the free functions that turn list cell texts into sort keys: durations in seconds, dates
 * as day counts, sizes read with given separators, and leading numbers. Each test feeds fixed
 * texts and compares the key, or the order of two keys, with the expected value.
 */
#include "support/listview/ListSortKeys.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

// Traced cases: "1:30" is 1×60+30=90. More than three parts give 0. "0:1:28.5" gives 88 and
// "0:1:29.5" gives 90, so halves go to the even neighbour. "-1:30" is -60+30=-30. The overflowing
// hour count stops at the int32 maximum.
TEST(TimeTextToSeconds, PartsAreHoursMinutesSeconds) {
  struct Case {
    const char* text;
    int32_t seconds;
  } cases[] = {
      {"1:30", 90},      {"2:00:00", 7200}, {"45", 45},        {"1:2:3:4", 0},  {"abc", 0},
      {"0:1:28.5", 88},  {"0:1:29.5", 90},  {"", 0},           {"1::5", 3605},  {" 1 : 30 ", 90},
      {"-1:30", -30},    {"&H10", 16},      {"999999999:0:0", 2147483647},
  };
  for (const Case& c : cases) EXPECT_EQ(TimeTextToSeconds(std::string_view(c.text)), c.seconds) << c.text;
}

TEST(DateKey, ResultListFormatReadsDayFirst) {
  EXPECT_GT(DateKey("31-12-2004  23:59:59"), DateKey("01-01-2004  00:00:00"));
  EXPECT_GT(DateKey("02-01-2004  00:00:00"), DateKey("01-02-2003  00:00:00"));  // 2 January after 1 February of the year before
  // Keys count days from 30-12-1899, so the next day is 1.0 and noon of that day is 0.5.
  EXPECT_DOUBLE_EQ(DateKey("31-12-1899  00:00:00"), 1.0);
  EXPECT_DOUBLE_EQ(DateKey("30-12-1899  12:00:00"), 0.5);
  EXPECT_DOUBLE_EQ(DateKey("01-01-2004  06:00:00") - DateKey("01-01-2004  00:00:00"), 0.25);
  EXPECT_DOUBLE_EQ(DateKey("2004-12-31"), DateKey("31.12.2004"));
  EXPECT_DOUBLE_EQ(DateKey("31.12.04 23:59"), DateKey("31-12-2004  23:59:00"));
  EXPECT_LT(DateKey("29-12-1899  06:00:00"), DateKey("30-12-1899  00:00:00"));  // before the zero date too
}

TEST(DateKey, TextsThatAreNoDateGiveZero) {
  for (const char* t : {"", "abc", "32-01-2004  00:00:00", "29-02-2003", "01-13-2004", "01-01-2004  25:00:00",
                        "1.234 KB", "12:75"})
    EXPECT_EQ(DateKey(QString::fromLatin1(t)), 0.0) << t;
}

// Sets the process-wide default locale, which stays in force for later tests in the same binary.
TEST(DateKey, SlashIsMonthFirstOnlyUnderSuchALocale) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_DOUBLE_EQ(DateKey("12/31/2004"), DateKey("2004-12-31"));
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_DOUBLE_EQ(DateKey("12/01/2004"), DateKey("2004-01-12"));
}

// The second argument acts as the decimal separator and the third as the thousands separator.
// "1.234" with "." for thousands gives 1234, and "12,5" with "," for decimals gives 12.5.
TEST(SizeKey, SeparatorsOfTheLocaleAndPercentGo) {
  EXPECT_EQ(SizeKey("1.234 KB", ",", "."), 1234);
  EXPECT_EQ(SizeKey("999 KB", ",", "."), 999);
  EXPECT_EQ(SizeKey("12,5 %", ",", "."), 12.5);
  EXPECT_EQ(SizeKey("1,234 KB", ".", ","), 1234);
  EXPECT_EQ(SizeKey("5.242.880 KB", ",", "."), 5242880);
  EXPECT_EQ(SizeKey("7 KB", "", ""), 7);  // empty separators change nothing
  EXPECT_EQ(SizeKey("", ",", "."), 0);
  EXPECT_EQ(NumberKey("  42abc"), 42);
}

}  // namespace
