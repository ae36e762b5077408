// The texts of the walk's filters (days and sizes) and the hint for a name pattern that found
// nothing.
#include <gtest/gtest.h>

#include <limits>

#include "search/engine/FilterInput.h"
#include "search/engine/NameHint.h"
#include "tests/common/ZoneForTest.h"

namespace {

// Midnight UTC of 2026-12-31.
constexpr int64_t kDayUtc = 1798675200;

TEST(FilterInput, TheDayStartsAtLocalMidnight) {
  // Zones far from UTC on both sides, given without tz data: POSIX writes the offset west of UTC.
  const struct {
    const char* zone;
    int64_t offsetEast;  // seconds
  } zones[] = {{"UTC0", 0}, {"<+14>-14", 14 * 3600}, {"<-11>11", -11 * 3600}, {"<+0545>-5:45", 5 * 3600 + 45 * 60}};
  for (const auto& z : zones) {
    ZoneForTest zone(z.zone);
    EXPECT_EQ(LocalDayStart("2026-12-31"), kDayUtc - z.offsetEast) << z.zone;
    EXPECT_EQ(LocalDayStart("31.12.2026"), kDayUtc - z.offsetEast) << z.zone;
    EXPECT_EQ(LocalDayStart("01.01.2027"), kDayUtc + 86400 - z.offsetEast) << z.zone;
  }
}

TEST(FilterInput, ADayWhoseMidnightIsSkippedStartsAtItsFirstTime) {
  // Clocks go from 00:00 to 01:00 on the first Sunday of November (as Brazil's did): 2018-11-04
  // starts at 01:00 -02, that is 03:00 UTC.
  ZoneForTest zone("<-03>3<-02>,M11.1.0/0,M2.3.0/0");
  EXPECT_EQ(LocalDayStart("2018-11-04"), 1541300400);
  EXPECT_EQ(LocalDayStart("03.11.2018"), 1541300400 - 24 * 3600);
}

TEST(FilterInput, DaysThatAreNotAccepted) {
  ZoneForTest zone("UTC0");
  for (const char* text : {"", "2026-12-32", "2026-13-01", "2026-00-10", "2026-02-29", "31.02.2026", "31.04.2026",
                           "1.1.2026", "2026-1-1", "2026/12/31", "31-12-2026", "2026-12-31 ", " 2026-12-31",
                           "2026-12-3x", "20261231", "31.12.26", "heute"})
    EXPECT_FALSE(LocalDayStart(text)) << '"' << text << '"';
  EXPECT_TRUE(LocalDayStart("2028-02-29")) << "a leap day";
  EXPECT_TRUE(LocalDayStart("29.02.2028"));
}

TEST(FilterInput, Sizes) {
  const int64_t max = std::numeric_limits<int64_t>::max();
  const struct {
    const char* text;
    std::optional<int64_t> bytes;
  } cases[] = {
      {"0", 0},
      {"1023", 1023},
      {"1024", 1024},
      {"1K", 1024},
      {"1k", 1024},
      {"3M", 3 << 20},
      {"2g", int64_t{2} << 30},
      {"0G", 0},
      {"9223372036854775807", max},
      {"8589934591G", int64_t{8589934591} << 30},
      {"8589934592G", std::nullopt},  // 2^63: beyond 64 bits
      {"9223372036854775808", std::nullopt},
      {"", std::nullopt},
      {"K", std::nullopt},
      {"-1", std::nullopt},
      {"+1", std::nullopt},
      {"1.5K", std::nullopt},
      {"1KB", std::nullopt},
      {"1 K", std::nullopt},
      {"1T", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ByteSize(c.text), c.bytes) << '"' << c.text << '"';
}

TEST(NameHint, APatternWithoutWildcardsIsWidened) {
  const struct {
    const char* patterns;
    const char* hint;
  } cases[] = {
      {"rechnung", "*rechnung*"},
      {"Rechnung 2026.pdf", "*Rechnung 2026.pdf*"},
      {"rechnung;*.pdf", "*rechnung*;*.pdf"},
      {" rechnung ; ;brief", "*rechnung*;*brief*"},  // items as the walk splits them
      {"*.*", ""},
      {"rech?ung", ""},
      {"*rechnung", ""},
      {"*.pdf;*.odt", ""},
      {"", ""},
      {";", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(WiderNamePatterns(c.patterns), c.hint) << '"' << c.patterns << '"';
}

}  // namespace
