// dateisuche-cli as a program: output, exit status and messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "tests/cli/RunProgram.h"
#include "tests/common/TestDir.h"

namespace {

using clitest::Result;
using clitest::RunProgram;

std::multiset<std::string> Lines(const std::string& text) {
  std::multiset<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.insert(line);
  return lines;
}

class CliProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.File("a.txt", "a");
    dir.File("b.md", "b");
    dir.File(".h.txt", "h");
    dir.File("sub/c.TXT", "c");
    dir.File("sub/deeper/d.txt", "d");
  }
  std::string R(const std::string& rel) const { return dir.Root() + "/" + rel; }
  TestDir dir;
};

TEST_F(CliProgram, PrintsEveryEntryOnce) {
  Result r = RunProgram({dir.Root()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Lines(r.out), (std::multiset<std::string>{R("a.txt"), R("b.md"), R(".h.txt"), R("sub/"),
                                                      R("sub/c.TXT"), R("sub/deeper/"),
                                                      R("sub/deeper/d.txt")}));
  ASSERT_FALSE(r.out.empty());
  EXPECT_EQ(r.out.back(), '\n');
}

TEST_F(CliProgram, Options) {
  struct Case {
    std::vector<std::string> args;
    std::multiset<std::string> lines;
  };
  const Case cases[] = {
      {{"-n", "*.txt", dir.Root()},
       {R("a.txt"), R(".h.txt"), R("sub/c.TXT"), R("sub/deeper/d.txt")}},
      {{"--name=*.md;sub", "--no-subfolders", dir.Root()}, {R("b.md"), R("sub/")}},
      {{"-a", "RSA", "-n", "*.txt", dir.Root()}, {R("a.txt"), R("sub/c.TXT"), R("sub/deeper/d.txt")}},
      {{"-n", "*.txt", dir.Root() + "/sub/"}, {R("sub/c.TXT"), R("sub/deeper/d.txt")}},
  };
  for (const Case& c : cases) {
    Result r = RunProgram(c.args);
    EXPECT_EQ(r.status, 0) << c.args[0];
    EXPECT_EQ(Lines(r.out), c.lines) << c.args[0];
  }
}

TEST_F(CliProgram, LimitStopsAfterNEntries) {
  Result r = RunProgram({"--limit", "2", dir.Root()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(Lines(r.out).size(), 2u);
  r = RunProgram({"--limit", "0", dir.Root()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
}

TEST_F(CliProgram, NothingFoundIsStatusOne) {
  Result r = RunProgram({"-n", "*.none", dir.Root()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  r = RunProgram({dir.Path("missing")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
}

TEST_F(CliProgram, UsageErrorsAreStatusTwoWithOneLine) {
  const std::vector<std::vector<std::string>> bad = {
      {}, {"--bogus", dir.Root()}, {"-a", "Q", dir.Root()}, {"--limit", "x", dir.Root()},
      {dir.Root(), dir.Root()}, {"-n"}};
  for (const auto& args : bad) {
    Result r = RunProgram(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  Result help = RunProgram({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--load-list FILE"), std::string::npos);
}

TEST_F(CliProgram, NamesAreWrittenByteForByte) {
  dir.File("odd/\xff\xfe name\\x.txt");
  Result r = RunProgram({"-n", "*.txt", dir.Path("odd")});
  EXPECT_EQ(r.out, R("odd/\xff\xfe name\\x.txt") + "\n");
}

TEST_F(CliProgram, SavedListLoadsBack) {
  std::string list = dir.Path("found.adfl");
  Result saved = RunProgram({"-n", "*.txt", "--save-list", list, dir.Root()});
  EXPECT_EQ(saved.status, 0);
  Result loaded = RunProgram({"--load-list", list});
  EXPECT_EQ(loaded.status, 0);
  // The files found, sorted by their upper-case forms.
  std::vector<std::string> expected = {R(".h.txt"), R("a.txt"), R("sub/c.TXT"), R("sub/deeper/d.txt")};
  std::string text;
  for (const auto& e : expected) text += e + "\n";
  EXPECT_EQ(loaded.out, text);

  // With --limit only the printed files are saved; folders never are.
  RunProgram({"--limit", "3", "--save-list", list, dir.Root()});
  Result few = RunProgram({"--load-list", list});
  EXPECT_LE(Lines(few.out).size(), 3u);
  for (const auto& l : Lines(few.out)) EXPECT_NE(l.back(), '/');
}

TEST_F(CliProgram, UnreadableListsAreStatusTwo) {
  dir.File("bad.adfl", "ADFL garbage that is not a list");
  dir.File("text.adfl", "hello");
  dir.Fifo("pipe.adfl");
  for (const std::string& f : {dir.Path("bad.adfl"), dir.Path("text.adfl"), dir.Path("pipe.adfl"),
                               dir.Path("none.adfl")}) {
    Result r = RunProgram({"--load-list", f});
    EXPECT_EQ(r.status, 2) << f;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  // An empty but valid list prints nothing: status 1.
  std::string empty = dir.Path("empty.adfl");
  RunProgram({"-n", "*.none", "--save-list", empty, dir.Root()});
  EXPECT_EQ(RunProgram({"--load-list", empty}).status, 1);
  // A list that cannot be written is an error too.
  Result r = RunProgram({"--save-list", dir.Path("nosuch/l.adfl"), dir.Root()});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
}

}  // namespace
