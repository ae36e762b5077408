// dateisuche-cli -j: however many threads test the contents, the program prints the same bytes in
// the same order and saves the same list as with one.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/RunProgram.h"
#include "tests/common/ContentTree.h"
#include "tests/common/TestDir.h"

namespace {

using clitest::Result;
using clitest::RunProgram;

constexpr int kSmallFiles = 300;

// The thread options compared with -j 1; none: the processors the program may use.
const std::vector<std::vector<std::string>> kThreadOptions = {{"-j", "2"}, {"--threads=8"}, {}};

TEST(CliThreads, SameOutputForEveryThreadCount) {
  TestDir dir;
  MakeContentTree(dir, kSmallFiles);
  TestDir lists;
  const std::string needle = kContentTreeNeedle;
  std::multiset<std::string> hits;
  for (const std::string& hit : ContentTreeHits(kSmallFiles)) hits.insert(dir.Path(hit));
  const struct {
    const char* name;
    std::vector<std::string> options;
    bool everyHit = false;  // -j 1 prints the tree's hits, one line each
  } cases[] = {
      {"text", {"-t", needle}, true},
      {"text, first 5", {"-t", needle, "--limit", "5"}},
      {"text, first 30", {"--limit", "30", "-t", needle}},
      {"text, long", {"-t", needle, "--long"}},
      {"text, NUL", {"-0", "-t", needle}},
      {"text, long, NUL", {"-t", needle, "-l", "-0"}},
      {"text, saved list", {"-t", needle, "--save-list"}},
      {"exact text", {"-c", "-t", "NADEL"}},
      {"no text", {"-n", "*.bin;*.txt"}},
  };
  for (const auto& c : cases) {
    // Each run saves to a file of its own, in case the option list ends with --save-list.
    int run = 0;
    auto runWith = [&](const std::vector<std::string>& threads, std::string* list) {
      std::vector<std::string> args = threads;
      args.insert(args.end(), c.options.begin(), c.options.end());
      if (args.back() == "--save-list") {
        *list = lists.Path(std::to_string(run++) + ".lst");
        args.push_back(*list);
      }
      args.push_back(dir.Root());
      return RunProgram(args);
    };
    std::string oneList;
    const Result one = runWith({"-j", "1"}, &oneList);
    EXPECT_EQ(one.status, 0) << c.name << ": " << one.err;
    ASSERT_FALSE(one.out.empty()) << c.name;
    if (c.everyHit) {
      std::multiset<std::string> lines;
      std::istringstream in(one.out);
      for (std::string line; std::getline(in, line);) lines.insert(line);
      EXPECT_EQ(lines, hits) << c.name;
    }
    if (!oneList.empty()) {
      EXPECT_NE(ReadWholeFile(oneList), "") << c.name;
    }
    for (const auto& threads : kThreadOptions) {
      std::string list;
      const Result more = runWith(threads, &list);
      const std::string how = threads.empty() ? "default" : threads.back();
      EXPECT_EQ(more.out, one.out) << c.name << ", " << how;
      EXPECT_EQ(more.status, one.status) << c.name << ", " << how << ": " << more.err;
      EXPECT_EQ(more.err, "") << c.name << ", " << how;
      if (!oneList.empty()) {
        EXPECT_EQ(ReadWholeFile(list), ReadWholeFile(oneList)) << c.name << ", " << how;
      }
    }
  }
}

}  // namespace
