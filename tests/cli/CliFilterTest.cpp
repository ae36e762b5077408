// dateisuche-cli's filters (--newer, --older, --min-size, --max-size, --skip) and the hint for a
// name pattern that found nothing.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "tests/cli/RunProgram.h"
#include "tests/common/TestDir.h"
#include "tests/common/ZoneForTest.h"

namespace {

using clitest::Result;
using clitest::RunProgram;
using Set = std::set<std::string>;

// The printed paths relative to root.
Set Printed(const std::string& root, const std::string& out) {
  Set lines;
  std::istringstream in(out);
  // Strips root and the slash after it: "root/src/main.c" becomes "src/main.c". Folders keep their
  // trailing slash.
  for (std::string line; std::getline(in, line);) lines.insert(line.substr(root.size() + 1));
  return lines;
}

void SetTime(const std::string& path, int64_t sec) {
  // Access and modification time both get sec; AT_SYMLINK_NOFOLLOW sets a link's own time.
  const timespec ts[2] = {{static_cast<time_t>(sec), 0}, {static_cast<time_t>(sec), 0}};
  utimensat(AT_FDCWD, path.c_str(), ts, AT_SYMLINK_NOFOLLOW);
}

// 2026-12-31 00:00 UTC.
constexpr int64_t kDayUtc = 1798675200;

TEST(CliFilter, DaysAreLocalDays) {
  TestDir dir;
  // 14 hours east of UTC the 31st starts at kDayUtc - 14 h.
  constexpr int64_t kEastStart = kDayUtc - 14 * 3600;
  const struct {
    const char* name;
    int64_t time;
  } files[] = {{"east-1", kEastStart - 1}, {"east0", kEastStart}, {"east+1", kEastStart + 1},
               {"utc-1", kDayUtc - 1}, {"utc0", kDayUtc}};
  for (const auto& f : files) SetTime(dir.File(f.name), f.time);
  SetTime(dir.Folder("old"), 0);  // listed whatever its time
  // In <+14>-14 the local 31st starts at kEastStart, and the boundary instant itself counts as
  // newer, so east0 passes --newer and only east-1 is older. In UTC0 the day starts at kDayUtc, so
  // only utc0 is newer. In <-11>11 it starts 11 hours after kDayUtc, so no file is newer. Both
  // date forms are accepted.
  const struct {
    const char* zone;
    std::vector<std::string> args;
    Set printed;
  } cases[] = {
      {"<+14>-14", {"--newer", "2026-12-31"}, {"old/", "east0", "east+1", "utc-1", "utc0"}},
      {"<+14>-14", {"--older", "31.12.2026"}, {"old/", "east-1"}},
      {"<+14>-14", {"--newer", "31.12.2026", "--older", "2027-01-01"}, {"old/", "east0", "east+1", "utc-1", "utc0"}},
      {"UTC0", {"--newer", "2026-12-31"}, {"old/", "utc0"}},
      {"UTC0", {"--older", "2026-12-31"}, {"old/", "east-1", "east0", "east+1", "utc-1"}},
      {"<-11>11", {"--newer", "2026-12-31"}, {"old/"}},
  };
  for (const auto& c : cases) {
    ZoneForTest zone(c.zone);
    std::vector<std::string> args = c.args;
    args.push_back(dir.Root());
    Result r = RunProgram(args);
    EXPECT_EQ(Printed(dir.Root(), r.out), c.printed) << c.zone << ' ' << c.args[0] << ' ' << c.args[1];
    // The folder is always printed, so every case finds something and exits with 0.
    EXPECT_EQ(r.status, 0);
  }
}

TEST(CliFilter, SizesWithUnits) {
  TestDir dir;
  dir.File("b1023", std::string(1023, 'x'));
  dir.File("b1024", std::string(1024, 'x'));
  dir.File("b1025", std::string(1025, 'x'));
  // Sparse files give the sizes without writing the data.
  dir.SparseFile("m-1", (1 << 20) - 1);
  dir.SparseFile("m0", 1 << 20);
  dir.SparseFile("m+1", (1 << 20) + 1);
  dir.SparseFile("g0", int64_t{1} << 30);
  const struct {
    std::vector<std::string> args;
    Set printed;
  } cases[] = {
      {{"--min-size", "1024"}, {"b1024", "b1025", "m-1", "m0", "m+1", "g0"}},
      {{"--min-size", "1K", "--max-size", "1k"}, {"b1024"}},
      {{"--max-size", "1023"}, {"b1023"}},
      {{"--min-size", "1M", "--max-size", "1M"}, {"m0"}},
      {{"--min-size=1025", "--max-size=1048575"}, {"b1025", "m-1"}},
      {{"--max-size", "1M"}, {"b1023", "b1024", "b1025", "m-1", "m0"}},
      {{"--min-size", "1G"}, {"g0"}},
      {{"--min-size", "1025M"}, {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back(dir.Root());
    Result r = RunProgram(args);
    EXPECT_EQ(Printed(dir.Root(), r.out), c.printed) << c.args[0] << ' ' << c.args[1];
    // Status 1 means nothing was found; status 0 means something was printed.
    EXPECT_EQ(r.status, c.printed.empty() ? 1 : 0);
  }
}

TEST(CliFilter, SkippedFolders) {
  TestDir dir;
  dir.File("src/main.c");
  dir.File("src/.git/HEAD");
  dir.File("node_modules/x/y.js");
  dir.File("lib/.git");  // a file of that name is listed
  Result r = RunProgram({"--skip", ".git;node_modules", dir.Root()});
  EXPECT_EQ(r.status, 0);
  // Skip names match folders only, so src/.git and node_modules drop out with their contents,
  // while the file lib/.git stays.
  EXPECT_EQ(Printed(dir.Root(), r.out), (Set{"src/", "src/main.c", "lib/", "lib/.git"}));
  // With every folder skipped, src/main.c is never reached, so nothing is printed and the status
  // is 1.
  r = RunProgram({"--skip=*", "-n", "*.c", dir.Root()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
}

TEST(CliFilter, InvalidValuesAreUsageErrors) {
  TestDir dir;
  // Impossible dates, a two-digit year, a word, empty and missing values, a KB suffix, and
  // negative, fractional and overflowing sizes.
  const std::vector<std::vector<std::string>> bad = {
      {"--newer", "2026-02-30"}, {"--newer", "30.02.2026"}, {"--older", "31.12.26"}, {"--older", "yesterday"},
      {"--newer="},             {"--min-size", "1KB"},     {"--max-size", "-1"},    {"--min-size", "1.5M"},
      {"--max-size", "9999999999G"}, {"--min-size"},
  };
  for (auto args : bad) {
    // The option name without any "=value" part; the one error line must mention it.
    const std::string option = args[0].substr(0, args[0].find('='));
    args.push_back(dir.Root());
    Result r = RunProgram(args);
    EXPECT_EQ(r.status, 2) << args[0];
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(option), std::string::npos) << r.err;
  }
  // They filter a walk: a list file has none.
  Result r = RunProgram({"--load-list", dir.Path("x.adfl"), "--skip", ".git"});
  EXPECT_EQ(r.status, 2);
}

TEST(CliFilter, HintForANamePatternWithoutWildcards) {
  TestDir dir;
  dir.File("Rechnung-2026.pdf", "Summe");
  dir.File("brief.txt", "Hallo");
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"-n", "rechnung"}, 1, "dateisuche-cli: no match; did you mean *rechnung*?\n"},
      {{"-n", "rechnung;*.odt"}, 1, "dateisuche-cli: no match; did you mean *rechnung*;*.odt?\n"},
      {{"-n", "rechnung", "-t", "Summe"}, 1, "dateisuche-cli: no match; did you mean *rechnung*?\n"},
      {{"-n", "*rechnung*"}, 0, ""},
      {{"-n", "brief.txt"}, 0, ""},
      {{"-n", "*.odt"}, 1, ""},                      // a wildcard pattern: nothing to suggest
      {{"-n", "brief.txt", "-t", "Summe"}, 1, ""},  // the name was found, the text was not
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back(dir.Root());
    Result r = RunProgram(args);
    EXPECT_EQ(r.status, c.status) << c.args[1];
    EXPECT_EQ(r.err, c.err) << c.args[1];
  }
}

}  // namespace
