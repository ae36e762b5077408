#include <gtest/gtest.h>

#include <string>

#include "search/engine/SearchCriteria.h"
#include "tests/common/TestDir.h"

namespace {

TEST(SearchCriteria, SearchBytesPerMode) {
  const struct {
    std::string text;
    TextMode mode;
    bool caseSensitive;
    std::string bytes;
    int32_t compareMode;
  } cases[] = {
      {"Rechnung;2024", TextMode::Normal, false, "Rechnung;2024", 1},
      {"Ab", TextMode::Unicode, true, std::string("A\0b\0", 4), 0},
      {"41;42", TextMode::Hex, false, "AB", 1},
      {"65;66", TextMode::Decimal, true, "AB", 0},
      {"300", TextMode::Hex, false, "", 1},
      {"", TextMode::Normal, false, "", 1},
  };
  for (const auto& c : cases) {
    SearchCriteria s = SearchCriteria::FromInput(c.text, c.mode, c.caseSensitive);
    EXPECT_EQ(s.searchBytes, c.bytes) << c.text;
    EXPECT_EQ(s.compareMode, c.compareMode) << c.text;
    EXPECT_EQ(s.HasContentTest(), !c.bytes.empty()) << c.text;
  }
}

TEST(SearchCriteria, ModeNames) {
  EXPECT_EQ(TextModeFromName("text"), TextMode::Normal);
  EXPECT_EQ(TextModeFromName("unicode"), TextMode::Unicode);
  EXPECT_EQ(TextModeFromName("hex"), TextMode::Hex);
  EXPECT_EQ(TextModeFromName("ascii"), TextMode::Decimal);
  EXPECT_EQ(TextModeFromName("Text"), std::nullopt);
  EXPECT_EQ(TextModeFromName(""), std::nullopt);
}

// Without a content test every entry is listed, folders and missing files too; with one only the
// files that hold the bytes.
TEST(SearchCriteria, IsListed) {
  TestDir dir;
  std::string hit = dir.File("a.txt", "Die Rechnung");
  std::string miss = dir.File("b.txt", "Lieferschein");
  std::string folder = dir.Folder("sub") + "/";
  SearchCriteria none = SearchCriteria::FromInput("", TextMode::Normal, false);
  SearchCriteria text = SearchCriteria::FromInput("RECHNUNG", TextMode::Normal, false);
  SearchCriteria exact = SearchCriteria::FromInput("RECHNUNG", TextMode::Normal, true);
  for (const auto& p : {hit, miss, folder, dir.Path("gone")}) EXPECT_TRUE(none.IsListed(p)) << p;
  EXPECT_TRUE(text.IsListed(hit));
  EXPECT_FALSE(text.IsListed(miss));
  EXPECT_FALSE(text.IsListed(folder));
  EXPECT_FALSE(exact.IsListed(hit));
}

}  // namespace
