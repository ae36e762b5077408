#include <gtest/gtest.h>

#include <filesystem>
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

// Without a content test every entry is listed; with one only the files that hold the bytes. One
// test serves a whole walk: files of several folders, in and out of order, a folder that goes.
TEST(ContentTest, IsListed) {
  TestDir dir;
  std::string hit = dir.File("a.txt", "Die Rechnung");
  std::string miss = dir.File("b.txt", "Lieferschein");
  std::string deepHit = dir.File("sub/deeper/c.txt", "rechnung");
  std::string goneHit = dir.File("gone/d.txt", "RECHNUNG");
  std::string folder = dir.Folder("sub") + "/";
  ContentTest none(SearchCriteria::FromInput("", TextMode::Normal, false));
  ContentTest text(SearchCriteria::FromInput("RECHNUNG", TextMode::Normal, false));
  ContentTest exact(SearchCriteria::FromInput("RECHNUNG", TextMode::Normal, true));
  for (const auto& p : {hit, miss, folder, dir.Path("nowhere")}) EXPECT_TRUE(none.IsListed(p)) << p;
  const struct {
    std::string path;
    bool text, exact;
  } walk[] = {
      {hit, true, false},     {folder, false, false}, {deepHit, true, false}, {miss, false, false},
      {goneHit, true, true},  {hit, true, false},     {deepHit, true, false}, {dir.Path("nowhere"), false, false},
  };
  for (const auto& w : walk) {
    EXPECT_EQ(text.IsListed(w.path), w.text) << w.path;
    EXPECT_EQ(exact.IsListed(w.path), w.exact) << w.path;
  }
  // A folder that was read and is then removed: its files are gone for the test as well.
  std::filesystem::remove_all(dir.Path("gone"));
  EXPECT_FALSE(text.IsListed(goneHit));
}

// A stopped run gives a file up where it is: the stop test is asked after the yield of every file
// and after every piece read, and its first True ends the test with "not contained". The text sits
// at the end of an 8 GiB file, so a test that read on would find it.
TEST(ContentTest, StopGivesUpInTheMiddleOfAFile) {
  TestDir dir;
  const long long size = 8LL << 30;
  const std::string big = dir.SparseFile("big", size);
  dir.WriteAt("big", size - 10, "Rechnung");
  const std::string small = dir.File("small.txt", "Die Rechnung");
  ContentTest test(SearchCriteria::FromInput("RECHNUNG", TextMode::Normal, false));
  int asked = 0;
  bool stopped = false;
  test.SetCancel([&] {
    ++asked;
    return stopped;
  });
  EXPECT_TRUE(test.IsListed(small)) << "not stopped: the test answers as before";
  asked = 0;
  test.SetCancel([&] { return ++asked >= 3; });  // stopped while the second piece is read
  EXPECT_FALSE(test.IsListed(big));
  EXPECT_EQ(asked, 3) << "no piece is read after the stop: two of 32768";
  EXPECT_FALSE(test.IsListed(small)) << "a stopped run lists nothing more";
}

}  // namespace
