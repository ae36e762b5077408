#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "search/engine/SearchCriteria.h"
#include "tests/common/EntryCheck.h"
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

// Text as the window's line and the command line give it (UTF-8). In the value lists every
// character counts as one, also one that Windows-1252 lacks and whatever else the text holds.
TEST(SearchCriteria, SearchBytesOfUtf8Text) {
  const struct {
    std::string text;
    TextMode mode;
    std::string bytes;
  } cases[] = {
      {"4\u03A91", TextMode::Hex, ""},                          // 4, 0, 1: 1025, dropped
      {"4\u03A9", TextMode::Hex, "@"},                           // 0x40
      {"\u03A941", TextMode::Hex, "A"},                          // a leading 0 digit
      {"4\U0001F600", TextMode::Hex, "@"},                       // one character, not two
      {"4\u00E9;\u03A9", TextMode::Hex, std::string("@\0", 2)},  // é is a 0 digit too
      {"41;\u2192;42", TextMode::Hex, std::string("A\0B", 3)},
      {"65;\u03A9;66", TextMode::Decimal, std::string("A\0B", 3)},  // no leading number: 0
      {"\u03A965", TextMode::Decimal, std::string("\0", 1)},
      {"65\u03A9;\u00E4", TextMode::Decimal, std::string("A\0", 2)},
      {"66;\xFF;67", TextMode::Decimal, std::string("B\0C", 3)},  // a byte that is no UTF-8
      {"65;66", TextMode::Decimal, "AB"},
      {"gr\u00E4\u00DF", TextMode::Normal, "gr\xE4\xDF"},        // Windows-1252 bytes
      {"\u03A9m", TextMode::Normal, "\xCE\xA9m"},                 // beyond it: the UTF-8 bytes
      {"\u00E4", TextMode::Unicode, std::string("\xE4\0", 2)},
      {"a\u03A9", TextMode::Unicode, std::string("a\0\xA9\x03", 4)},
      {"\U0001F600", TextMode::Unicode, std::string("\x3D\xD8\x00\xDE", 4)},  // surrogates
  };
  for (const auto& c : cases) {
    SearchCriteria s = SearchCriteria::FromUtf8Input(c.text, c.mode, true);
    EXPECT_EQ(s.searchBytes, c.bytes) << c.text << " mode " << static_cast<int>(c.mode);
    EXPECT_EQ(s.compareMode, 0);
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
TEST(EntryCheck, IsListed) {
  TestDir dir;
  std::string hit = dir.File("a.txt", "Die Rechnung");
  std::string miss = dir.File("b.txt", "Lieferschein");
  std::string deepHit = dir.File("sub/deeper/c.txt", "rechnung");
  std::string goneHit = dir.File("gone/d.txt", "RECHNUNG");
  std::string folder = dir.Folder("sub") + "/";
  EntryCheck none(SearchCriteria::FromInput("", TextMode::Normal, false));
  EntryCheck text(SearchCriteria::FromInput("RECHNUNG", TextMode::Normal, false));
  EntryCheck exact(SearchCriteria::FromInput("RECHNUNG", TextMode::Normal, true));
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
TEST(EntryCheck, StopGivesUpInTheMiddleOfAFile) {
  TestDir dir;
  const long long size = 8LL << 30;
  const std::string big = dir.SparseFile("big", size);
  dir.WriteAt("big", size - 10, "Rechnung");
  const std::string small = dir.File("small.txt", "Die Rechnung");
  EntryCheck test(SearchCriteria::FromInput("RECHNUNG", TextMode::Normal, false));
  int asked = 0;
  bool stopped = false;
  test.Scanner().SetCancel(nullptr, [&] {
    ++asked;
    return stopped;
  });
  EXPECT_TRUE(test.IsListed(small)) << "not stopped: the test answers as before";
  asked = 0;
  test.Scanner().SetCancel(nullptr, [&] { return ++asked >= 3; });  // stopped while the second piece is read
  EXPECT_FALSE(test.IsListed(big));
  EXPECT_EQ(asked, 3) << "no piece is read after the stop: two of 32768";
  EXPECT_FALSE(test.IsListed(small)) << "a stopped run lists nothing more";
}

}  // namespace
