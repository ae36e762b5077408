// The content check on real files: chunk and piece borders, bad input of every kind, files that
// change while they are read, a file beyond 4 GiB, and the reader against a whole-file search.
// FileContainsText (search bytes) and the check a run makes (its criteria's forms, EntryCheck)
// answer alike.
#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>

#include <fstream>
#include <vector>
#include <memory>
#include <random>
#include <string>

#include "platform/core/CodePage1252.h"
#include "platform/core/Hooks.h"
#include "platform/core/FileAttributes.h"
#include "search/engine/ContentMatcher.h"
#include "search/engine/ContentScanner.h"
#include "search/engine/SearchCriteria.h"
#include "tests/common/EntryCheck.h"
#include "tests/common/SpentDescriptors.h"
#include "tests/common/TestDir.h"
#include "tests/common/YieldHookGuard.h"
#include "tests/platform/core/AsOtherUser.h"

namespace {

constexpr uint64_t kChunk = 8000000;
constexpr uint64_t kNone = ~0ull;

// The criteria of normal text typed in Windows-1252, as the window reads them.
SearchCriteria Typed(const std::string& text, bool caseSensitive) {
  return SearchCriteria::FromInput(text, TextMode::Normal, caseSensitive);
}

std::string Numbered(const char* prefix, int n) {
  std::string name = prefix;
  name += std::to_string(n);
  return name;
}

struct BorderCase {
  const char* name;
  uint64_t size;    // file size, filled with 'x'
  uint64_t at;      // where the file holds "NADEL" (kNone: nowhere)
  bool expected;
};

// Where an occurrence lies against the chunk of 8,000,000 bytes, the piece of 65535 characters and
// the read piece of 256 KiB: found in both modes (the file holds it in upper case, the needle is
// "nadel" for the case-insensitive mode and "NADEL" for the exact one).
TEST(FileContainsText, Borders) {
  TestDir dir;
  const BorderCase cases[] = {
      {"across the chunk border", kChunk + 1000000, kChunk - 2, true},
      {"ends at the chunk border", kChunk + 1000000, kChunk - 5, true},
      {"starts at the chunk border", kChunk + 1000000, kChunk, true},
      {"exactly one chunk, at its end", kChunk, kChunk - 5, true},
      {"one chunk and one byte, at its end", kChunk + 1, kChunk - 4, true},
      {"one chunk and one byte, across the border", kChunk + 1, kChunk - 3, true},
      {"one chunk and one byte, none", kChunk + 1, kNone, false},
      {"across position 65535", 200000, 65532, true},
      {"across the read piece", 600000, 256 * 1024 - 2, true},
      {"first byte", 100, 0, true},
      {"last bytes", 100, 95, true},
      {"third chunk", 2 * kChunk + 10, 2 * kChunk + 5, true},
      {"two chunks, none", 2 * kChunk + 10, kNone, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    std::string content(c.size, 'x');
    if (c.at != kNone) content.replace(c.at, 5, "NADEL");
    std::string path = dir.File(Numbered("f", n++), content);
    EXPECT_EQ(FileContainsText(path, "NADEL", 0), c.expected) << c.name;
    EXPECT_EQ(FileContainsText(path, "nadel", 1), c.expected) << c.name << " (case-insensitive)";
    EXPECT_FALSE(FileContainsText(path, "nadel", 0)) << c.name << " (exact, other case)";
  }
}

// A needle of one byte at the very last byte of a file one byte longer than a chunk.
TEST(FileContainsText, LastByteBehindChunk) {
  TestDir dir;
  std::string content(kChunk + 1, 'x');
  content.back() = 'Q';
  std::string path = dir.File("f", content);
  EXPECT_TRUE(FileContainsText(path, "Q", 0));
  EXPECT_TRUE(FileContainsText(path, "q", 1));
}

struct ContentCase {
  const char* name;
  std::string content;
  std::string find;
  int32_t mode;
  bool expected;
};

TEST(FileContainsText, Contents) {
  TestDir dir;
  const ContentCase cases[] = {
      {"upper case found case-insensitively", "xxABCxx", "abc", 1, true},
      {"upper case not found exactly", "xxABCxx", "abc", 0, false},
      {"umlaut lower finds upper", "Gr\xC4sse", "gr\xE4sse", 1, true},
      {"umlaut exact", "Gr\xC4sse", "gr\xE4sse", 0, false},
      {"accented letter", "CAF\xC9", "caf\xE9", 1, true},
      {"file shorter than the needle", "abc", "abcd", 0, false},
      {"empty file", "", "a", 1, false},
      {"NUL bytes", std::string("\0\0\x01\0", 4), std::string("\x01\0", 2), 0, true},
      {"needle is the whole file", "Rechnung", "RECHNUNG", 1, true},
      {"text in 16-bit form", std::string("R\0e\0c\0h\0", 8), std::string("r\0E\0C\0h\0", 8), 1, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    std::string path = dir.File(Numbered("c", n++), c.content);
    EXPECT_EQ(FileContainsText(path, c.find, c.mode), c.expected) << c.name;
  }
}

// Entries that are no readable regular file: never a hit, never a hang; with empty search bytes
// everything passes without being looked at.
TEST(FileContainsText, EntriesThatAreNoFile) {
  TestDir dir;
  dir.File("data/inhalt.txt", "Rechnung 2024");
  dir.Fifo("fifo");
  dir.Symlink("data/inhalt.txt", "link");
  dir.Symlink("missing", "broken");
  dir.Symlink("loop2", "loop1");
  dir.Symlink("loop1", "loop2");
  dir.Symlink("/dev/zero", "zero");
  dir.Symlink("fifo", "fifolink");
  std::string odd = dir.File(std::string("\xFF\xFE name.txt"), "Rechnung");
  const struct {
    const char* name;
    std::string path;
    std::string find;
    bool expected;
  } cases[] = {
      {"empty search bytes, no such file", dir.Path("nowhere"), "", true},
      {"empty search bytes, folder", dir.Path("data/"), "", true},
      {"no such file", dir.Path("nowhere"), "Rechnung", false},
      {"folder as delivered", dir.Path("data/"), "Rechnung", false},
      {"folder without separator", dir.Path("data"), "Rechnung", false},
      {"FIFO", dir.Path("fifo"), "Rechnung", false},
      {"link to a file", dir.Path("link"), "rechnung", true},
      {"link to a FIFO", dir.Path("fifolink"), "Rechnung", false},
      {"link to a device", dir.Path("zero"), std::string("\0", 1), false},
      {"broken link", dir.Path("broken"), "Rechnung", false},
      {"link loop", dir.Path("loop1"), "Rechnung", false},
      {"name that is not UTF-8", odd, "Rechnung", true},
      {"file behind a name that is a file", dir.Path("data/inhalt.txt/x"), "Rechnung", false},
      {"character device", "/dev/zero", std::string("\0", 1), false},
      {"null device", "/dev/null", "a", false},
      {"/proc file claiming no size", "/proc/self/status", "Name", false},
      {"empty path", "", "a", false},
  };
  // The walk's word that an entry is a regular file spares the lookup of its name, but what is
  // opened is checked again: an entry swapped since for any of these gets the same answer.
  for (const auto& c : cases) {
    EXPECT_EQ(FileContainsText(c.path, c.find, 1), c.expected) << c.name;
    EntryCheck check(Typed(c.find, false));
    EXPECT_EQ(check.IsListed(c.path, platform::kAttrArchive), c.expected) << c.name << " (seen as regular)";
  }
}

// With every descriptor in use but those of the kept folders, a file in another folder is still
// read (the kept folders are given back), not counted as not containing the text.
TEST(ContentScanner, OutOfDescriptorsGivesTheKeptFoldersBack) {
  TestDir dir;
  EntryCheck scanner(Typed("nadel", false));
  for (int i = 0; i < 9; ++i) dir.File(Numbered("d", i) + "/f.txt", "eine NADEL");
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(scanner.IsListed(dir.Path(Numbered("d", i) + "/f.txt")));
  bool allSpent = false, found = false;
  {
    SpentDescriptors spent;
    allSpent = spent.AllSpent();
    found = scanner.IsListed(dir.Path("d8/f.txt"));
  }
  ASSERT_TRUE(allSpent);
  EXPECT_TRUE(found);
}

TEST(FileContainsText, UnreadableFile) {
  TestDir dir;
  dir.SetMode("", 0755);
  std::string path = dir.File("secret", "Rechnung");
  dir.SetMode("secret", 0);
  // Root reads any file, so the check runs as another user.
  EXPECT_TRUE(asotheruser::Run([&] {
    return access(path.c_str(), R_OK) != 0 && !FileContainsText(path, "Rechnung", 1);
  }));
  // The same file made readable is found, so the answer above comes from the missing right.
  dir.SetMode("secret", 0644);
  EXPECT_TRUE(asotheruser::Run([&] { return FileContainsText(path, "Rechnung", 1); }));
}

// The window yields once per file and at every further chunk; a file changed meanwhile gives the
// answer for what was read, up to the size it had when it was opened.
TEST(FileContainsText, FileChangesBetweenChunks) {
  TestDir dir;
  YieldHookGuard guard;
  const uint64_t size = 3 * kChunk - 1000;
  std::string content(size, 'x');
  content.replace(2 * kChunk + 100, 5, "NADEL");
  const struct {
    const char* name;
    int changeAtYield;  // the yield (1 = before opening) at which the file changes
    long long truncateTo;
    std::string append;
    bool expected;
    int yields;
  } cases[] = {
      {"unchanged", 0, -1, "", true, 3},
      {"shrinks before the needle", 2, static_cast<long long>(kChunk + 10), "", false, 2},
      {"emptied", 2, 0, "", false, 2},
      {"shrinks between listing and opening", 1, 10, "", false, 1},
      {"grows: the new bytes are not read", 2, -1, "MOREBYTES", false, 3},
  };
  int n = 0;
  for (const auto& c : cases) {
    std::string name = Numbered("g", n++);
    std::string path = dir.File(name, c.append.empty() ? content : std::string(size, 'x'));
    int yields = 0;
    platform::SetYieldHook([&] {
      if (++yields != c.changeAtYield) return;
      if (c.truncateTo >= 0) {
        ASSERT_EQ(truncate(path.c_str(), c.truncateTo), 0);
      }
      if (!c.append.empty()) std::ofstream(path, std::ios::app | std::ios::binary) << c.append;
    });
    std::string find = c.append.empty() ? "nadel" : "morebytes";
    EXPECT_EQ(FileContainsText(path, find, 1), c.expected) << c.name;
    EXPECT_EQ(yields, c.yields) << c.name;
    platform::SetYieldHook(nullptr);
  }
}

// Removes a folder tree whose paths may be longer than the system's limit, step by step.
void RemoveDeep(int parent, const char* name) {
  int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
  if (fd >= 0) {
    if (DIR* d = fdopendir(fd)) {
      while (dirent* e = readdir(d)) {
        if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
        if (e->d_type == DT_DIR) RemoveDeep(dirfd(d), e->d_name);
        else unlinkat(dirfd(d), e->d_name, 0);
      }
      closedir(d);
    }
  }
  unlinkat(parent, name, AT_REMOVEDIR);
}

// A file whose path is longer than PATH_MAX, as a walk delivers it: searched all the same.
TEST(FileContainsText, PathLongerThanTheLimit) {
  TestDir dir;
  const std::string part(200, 'd');
  int fd = open(dir.Root().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  std::string path = dir.Root();
  for (int i = 0; i < 25; ++i) {
    ASSERT_EQ(mkdirat(fd, part.c_str(), 0755), 0);
    int next = openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY);
    close(fd);
    fd = next;
    ASSERT_GE(fd, 0);
    path += "/" + part;
  }
  int file = openat(fd, "lang.txt", O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(file, 0);
  ASSERT_EQ(write(file, "Rechnung", 8), 8);
  close(file);
  close(fd);
  path += "/lang.txt";
  ASSERT_GT(path.size(), static_cast<size_t>(PATH_MAX));
  EXPECT_TRUE(FileContainsText(path, "rechnung", 1));
  EXPECT_FALSE(FileContainsText(path, "Lieferschein", 1));
  EntryCheck kept(Typed("RECHNUNG", false));
  EXPECT_TRUE(kept.IsListed(path));
  kept.Scanner().ReleaseFolders();
  int root = open(dir.Root().c_str(), O_RDONLY | O_DIRECTORY);
  RemoveDeep(root, part.c_str());
  close(root);
}

// The reader against one search over the whole content: random files and needles, many read
// piece sizes (so occurrences fall across every kind of border), both modes.
TEST(ContentScanner, EqualsWholeFileSearch) {
  TestDir dir;
  std::mt19937 rng(7);
  const std::string alphabet = std::string("abAB\xE4\xC4\n\0", 8);
  auto contains = [](const std::string& text, const std::string& find, bool fold) {
    std::string t = fold ? cp1252::Upper(text) : text, f = fold ? cp1252::Upper(find) : find;
    return t.find(f) != std::string::npos;
  };
  const size_t pieces[] = {1, 2, 3, 5, 16, 100, 4096};
  for (int round = 0; round < 300; ++round) {
    std::string text(rng() % 3000, 'a');
    for (auto& ch : text) ch = alphabet[rng() % (round % 2 ? 2 : alphabet.size())];
    std::string find(1 + rng() % 12, 'a');
    if (!text.empty() && find.size() <= text.size() && rng() % 2) {
      find = text.substr(rng() % (text.size() - find.size() + 1), find.size());
      if (rng() % 2) find = cp1252::Lower(find);
    } else {
      for (auto& ch : find) ch = alphabet[rng() % alphabet.size()];
    }
    std::string path = dir.File("r", text);
    for (int mode : {0, 1})
      ASSERT_EQ(FileContainsText(path, find, mode), contains(text, find, mode == 1)) << "round " << round;
    for (int mode : {0, 1}) {
      const PreparedSearch search = PrepareSearch(Typed(find, mode == 0).forms);
      for (size_t piece : pieces) {
        ContentScanner scanner(search, {.pieceSize = piece});
        ASSERT_EQ(scanner.FileContains(path), contains(text, find, mode == 1)) << "round " << round;
      }
    }
  }
}

}  // namespace
