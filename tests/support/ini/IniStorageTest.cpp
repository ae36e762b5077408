/*
 * Exercises the INI helpers on files in a TestDir: single values with a default, writing and
 * deleting keys, and whole sections read as NUL-separated text in two ways by file size. It also
 * covers clearing a section and the splitters that turn section text into items and key/value
 * pairs. Slurp returns raw bytes so whole file contents can be compared.
 */
#include "support/ini/IniStorage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/Paths.h"
#include "support/ini/IniSplit.h"
#include "tests/common/TestDir.h"

namespace {

using namespace std::string_literals;

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Items of a section text, without slot 0.
std::vector<std::string> Items(const std::string& text) {
  // SplitNullList puts an empty slot 0 first, which the returned range skips.
  std::vector<std::string> items;
  SplitNullList(text, items);
  return {items.begin() + 1, items.end()};
}

TEST(IniStorage, ReadValueFallsBackToDefault) {
  TestDir dir;
  std::string f = dir.File("t.ini", "[Last]\nPath=/home\nEmpty=\nLong=" + std::string(5000, 'x') + "\n");
  // Section and key match without case; an empty value counts as absent and yields the default; a
  // 5000-character value comes back cut to 4095.
  EXPECT_EQ(ReadIniValue(f, "last", "path", "d"), "/home");
  EXPECT_EQ(ReadIniValue(f, "Last", "Empty", "d"), "d");
  EXPECT_EQ(ReadIniValue(f, "Last", "None", "d"), "d");
  EXPECT_EQ(ReadIniValue(dir.Path("none.ini"), "Last", "Path", "d"), "d");
  EXPECT_EQ(ReadIniValue(f, "Last", "Long", ""), std::string(4095, 'x'));
}

TEST(IniStorage, WriteAndDeleteKeepTheRest) {
  TestDir dir;
  std::string f = dir.Path("t.ini");
  // Non-zero means written; an empty value is still written as "Empty=", and deletion matches
  // without case and keeps the other lines.
  EXPECT_NE(WriteIniValue(f, "Last", "Path", "/home"), 0);
  EXPECT_NE(WriteIniValue(f, "Last", "Empty", ""), 0);
  EXPECT_EQ(Slurp(f), "[Last]\nPath=/home\nEmpty=\n");
  EXPECT_NE(DeleteIniKey(f, "LAST", "path"), 0);
  EXPECT_EQ(Slurp(f), "[Last]\nEmpty=\n");
  // A missing folder is not created, and a value holding a newline is refused; both return 0.
  EXPECT_EQ(WriteIniValue(dir.Path("missing/t.ini"), "Last", "Path", "x"), 0);
  EXPECT_EQ(WriteIniValue(f, "Last", "Path", "a\n[x]"), 0);
}

// Both ways of reading a section give the same items: the platform's for small files, line by
// line for files above 32500 bytes.
TEST(IniStorage, SectionReadsTheSameFromSmallAndLargeFiles) {
  TestDir dir;
  const std::string body = "[Other]\nx=1\n[SearchCache]\n01=Rechnung\n; note\n\n02=a=b\n  03=c  \n[Files]\n01=/tmp\n";
  std::string small = dir.File("small.ini", body);
  std::string large = dir.File("large.ini", body + "[Pad]\n" + std::string(33000, ';') + "\n");
  std::vector<std::string> expected = {"01=Rechnung", "02=a=b", "03=c"};
  // The small-file form ends each item with NUL and drops comment lines, empty lines and outer
  // spaces. The large-file form starts with NUL, keeps "; note" and has no final NUL. Items still
  // gives the same list because SplitNullList skips empty and ';' pieces.
  EXPECT_EQ(ReadIniSection(small, "SearchCache"), "01=Rechnung\0" "02=a=b\0" "03=c\0"s);
  EXPECT_EQ(Items(ReadIniSection(small, "searchcache")), expected);
  EXPECT_EQ(ReadIniSection(large, "SEARCHCACHE"), "\0" "01=Rechnung\0; note\0" "02=a=b\0" "03=c"s);
  EXPECT_EQ(Items(ReadIniSection(large, "searchCache")), expected);
  EXPECT_EQ(ReadIniSection(dir.Path("none.ini"), "Files"), "");
  EXPECT_EQ(ReadIniSection(small, "None"), "");
  EXPECT_EQ(ReadIniFileSection(large, "None"), "");
  // A byte order mark before the first section line is skipped by both.
  const std::string bom = "\xEF\xBB\xBF[SearchCache]\n01=Rechnung\n";
  EXPECT_EQ(ReadIniSection(dir.File("bom-small.ini", bom), "SearchCache"), "01=Rechnung\0"s);
  EXPECT_EQ(ReadIniSection(dir.File("bom-large.ini", bom + "[Pad]\n" + std::string(33000, ';') + "\n"), "SearchCache"),
            "\0" "01=Rechnung"s);
}

TEST(IniStorage, FileSectionCollectsEveryOccurrence) {
  TestDir dir;
  std::string f = dir.File("t.ini", "[s]\r\na=1\r\n[t]\r\nb=2\r\n  [S]  \r\nc=3");
  // Every header that matches without case counts, "  [S]  " included; CR is stripped, and the
  // last line needs no newline.
  EXPECT_EQ(ReadIniFileSection(f, "s"), "\0a=1\0c=3"s);
  EXPECT_EQ(ReadIniFileSection(dir.File("empty.ini"), "s"), "");
}

TEST(IniStorage, ClearSectionDeletesEveryKey) {
  TestDir dir;
  std::string f = dir.File("t.ini", "[a]\nx=1\n[Files]\n01=a\n02=b\n[b]\ny=2\n");
  // The header stays while its keys go; a missing file also returns 1 and is not created.
  EXPECT_EQ(ClearIniSection(f, "files"), 1);
  EXPECT_EQ(Slurp(f), "[a]\nx=1\n[Files]\n[b]\ny=2\n");
  std::string none = dir.Path("none.ini");
  EXPECT_EQ(ClearIniSection(none, "Files"), 1);
  EXPECT_FALSE(FileExists(none));
  // Large files are cleared through the line-by-line reading.
  std::string large = dir.File("large.ini", "[Files]\n01=a\n02=b\n[Pad]\n" + std::string(33000, ';') + "\n");
  ClearIniSection(large, "Files");
  // Only the first 13 bytes are compared: the emptied header now runs straight into the next one.
  EXPECT_EQ(Slurp(large).substr(0, 13), "[Files]\n[Pad]");
}

TEST(IniSplit, NullListSkipsEmptyAndCommentPieces) {
  struct {
    std::string text;
    std::vector<std::string> items;
  } cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"a=1\0b=2\0"s, {"a=1", "b=2"}},
      {"\0a=1\0;c\0\0x"s, {"a=1", "x"}},
      {";only"s, {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> items;
    // The count excludes slot 0; a text without NUL is one item.
    EXPECT_EQ(SplitNullList(c.text, items), static_cast<int32_t>(c.items.size()));
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0], "");
    EXPECT_EQ(std::vector<std::string>(items.begin() + 1, items.end()), c.items);
  }
}

TEST(IniSplit, KeyValueCutsAtFirstEquals) {
  struct {
    const char *text, *key, *value;
  } cases[] = {{"a=b=c", "a", "b=c"}, {"k=", "k", ""}, {"novalue", "", "novalue"}, {" k = v ", " k ", " v "}, {"=v", "", "v"}};
  for (const auto& c : cases) {
    // Both fields start as "old" to show that each call overwrites them; no '=' gives an empty key
    // with the whole text as value, and spaces stay.
    IniKeyValue pair{"old", "old"};
    EXPECT_EQ(SplitKeyValue(c.text, pair), c.value);
    EXPECT_EQ(pair.key, c.key);
    EXPECT_EQ(pair.value, c.value);
  }
}

}  // namespace
