/*
 * Tests ParseCliOptions by handing it argument vectors directly, without starting a process. Each
 * test builds an argument list, parses it through Parse and checks fields of the returned options,
 * or checks that Ok() is false. Together they pin down the defaults and the spellings an option
 * value may take: separate, attached, long with a space, and long with '='. They also cover
 * numeric ranges, how paired on/off switches resolve, and that each listed bad command line gives
 * an error of one line.
 */
#include "cli/CliOptions.h"

#include <gtest/gtest.h>

namespace {

// Thin wrapper so that each case can be written as a braced list of arguments; no state is shared
// between calls.
CliParseResult Parse(std::vector<std::string> args) { return ParseCliOptions(args); }

// The single bare argument becomes the folder, and every other field must come out at its default,
// which the later tests change one option at a time.
TEST(CliOptions, Defaults) {
  auto r = Parse({"/data"});
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_EQ(r.options.folder, "/data");
  EXPECT_EQ(r.options.patterns, "*.*");
  EXPECT_TRUE(r.options.includeSubfolders);
  EXPECT_TRUE(r.options.attrReadOnly && r.options.attrHidden && r.options.attrSystem &&
              r.options.attrArchiv);
  EXPECT_FALSE(r.options.limit.has_value());
  EXPECT_TRUE(r.options.saveList.empty());
}

TEST(CliOptions, ValueForms) {
  // The -n value written five ways: separate, attached, long with a space, long with '=', and
  // placed after the folder. All must give the same patterns and folder, so the position of an
  // option does not matter.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"-n", "*.txt;*.md", "/d"}, {"-n*.txt;*.md", "/d"}, {"--name", "*.txt;*.md", "/d"},
           {"--name=*.txt;*.md", "/d"}, {"/d", "-n", "*.txt;*.md"}}) {
    auto r = Parse(args);
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.options.patterns, "*.txt;*.md");
    EXPECT_EQ(r.options.folder, "/d");
  }
  // "-a rh" turns system and archive off, so the attribute letters replace the all-on default
  // instead of adding to it; "--" ends option parsing.
  auto r = Parse({"--no-subfolders", "-a", "rh", "--limit", "7", "--save-list", "l.adfl", "--", "-odd"});
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_FALSE(r.options.includeSubfolders);
  EXPECT_TRUE(r.options.attrReadOnly && r.options.attrHidden);
  EXPECT_FALSE(r.options.attrSystem || r.options.attrArchiv);
  EXPECT_EQ(r.options.limit, 7);
  EXPECT_EQ(r.options.saveList, "l.adfl");
  EXPECT_EQ(r.options.folder, "-odd");  // after "--" a leading "-" is part of the name
  // nullSeparated stays off unless -0 or --null is given.
  EXPECT_FALSE(r.options.nullSeparated);
  // With --load-list no folder is needed and the parse succeeds; -0 and --long combine with it.
  r = Parse({"--load-list", "x.adfl", "-0", "--long"});
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_EQ(r.options.loadList, "x.adfl");
  EXPECT_TRUE(r.options.nullSeparated && r.options.longFormat);
  EXPECT_TRUE(Parse({"--null", "/d"}).options.nullSeparated);
  // Only the help flag is checked here, not whether the parse reports Ok.
  EXPECT_TRUE(Parse({"--help"}).options.help);
}

// Thread counts from 1 to 256 are accepted in all four value forms; 0 and 257 are rejected in
// UsageErrors.
TEST(CliOptions, ThreadCounts) {
  EXPECT_FALSE(Parse({"/d"}).options.threads.has_value());  // the processors it may use
  const struct {
    std::vector<std::string> args;
    unsigned threads;
  } cases[] = {
      {{"-j", "1", "/d"}, 1},
      {{"-j8", "/d"}, 8},
      {{"--threads", "256", "/d"}, 256},
      {{"/d", "--threads=2"}, 2},
  };
  for (const auto& c : cases) {
    auto r = Parse(c.args);
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.options.threads, c.threads) << c.args[0];
  }
}

// Documents are looked into by default, archives only when asked; the last of a pair counts.
TEST(CliOptions, DocumentsAndArchives) {
  // Each row gives the expected (documents, archives) pair. The two pairs are independent, e.g.
  // "--archives --no-documents" gives (false, true).
  const struct {
    std::vector<std::string> args;
    bool documents, archives;
  } cases[] = {
      {{"/d"}, true, false},
      {{"--no-documents", "/d"}, false, false},
      {{"-z", "/d"}, true, true},
      {{"--archives", "--no-documents", "/d"}, false, true},
      {{"-z", "--no-archives", "/d"}, true, false},
      {{"--no-documents", "--documents", "/d"}, true, false},
  };
  for (const auto& c : cases) {
    auto r = Parse(c.args);
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.options.content.documents, c.documents) << c.args[0];
    EXPECT_EQ(r.options.content.archives, c.archives) << c.args[0];
  }
}

// The processor time a document may take: 30 s unless given, whole seconds from 1 to 3600.
TEST(CliOptions, DocumentTime) {
  EXPECT_EQ(Parse({"/d"}).options.content.documentSeconds, 30u);
  // Both value forms are accepted, and so are the bounds 1 and 3600. The third case shows the time
  // is still stored when --no-documents turns documents off.
  const struct {
    std::vector<std::string> args;
    unsigned seconds;
  } cases[] = {
      {{"--document-time", "2", "/d"}, 2},
      {{"/d", "--document-time=3600"}, 3600},
      {{"--document-time=1", "--no-documents", "/d"}, 1},
  };
  for (const auto& c : cases) {
    auto r = Parse(c.args);
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.options.content.documentSeconds, c.seconds) << c.args[1];
  }
}

TEST(CliOptions, UsageErrors) {
  // Must fail: no arguments, unknown options, a missing value, bad attribute letters, and signed,
  // non-numeric, fractional or trailing-garbage numbers. Also two folders, an empty folder, a
  // value on a plain switch, --load-list with a folder, -n or -z, and thread or time values out of
  // range. "-j 4294967297" is 2^32+1, which would wrap to 1 if truncated to 32 bits.
  const std::vector<std::vector<std::string>> bad = {
      {},
      {"--bogus", "/d"},
      {"-x", "/d"},
      {"-n"},
      {"-a", "RX", "/d"},
      {"--limit", "-1", "/d"},
      {"--limit", "abc", "/d"},
      {"--limit", "5x", "/d"},
      {"/a", "/b"},
      {""},
      {"--no-subfolders=1", "/d"},
      {"--load-list", "x", "/d"},
      {"--load-list", "x", "-n", "*.txt"},
      {"--save-list", "", "/d"},
      {"-0x", "/d"},
      {"-j", "0", "/d"},
      {"-j", "257", "/d"},
      {"--threads", "x", "/d"},
      {"--threads", "", "/d"},
      {"--threads=", "/d"},
      {"-j", "-1", "/d"},
      {"-j", "+2", "/d"},
      {"-j", "2x", "/d"},
      {"-j", "4294967297", "/d"},
      {"-z1", "/d"},
      {"--documents=no", "/d"},
      {"--load-list", "x", "-z"},
      {"--document-time", "0", "/d"},
      {"--document-time", "3601", "/d"},
      {"--document-time", "1.5", "/d"},
      {"--document-time=", "/d"},
      {"--document-time"},
  };
  for (const auto& args : bad) {
    auto r = Parse(args);
    // The empty argument list has no first element to label the failure, hence "(none)".
    EXPECT_FALSE(r.Ok()) << (args.empty() ? "(none)" : args[0]);
    // The error text holds no newline, so it prints as one line.
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
  }
}

}  // namespace
