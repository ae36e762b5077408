/*
 * Checks DirSearch and its descriptor-based helpers OpenFolder, OpenSubFolder, OpenPath, StatPath
 * and AttributesOf. DirSearch lists the entries of a folder that match a spec (a folder path plus
 * a pattern or a plain name) and gives each entry attribute bits. A search runs First or
 * FirstInFolder, then Next until it returns false, then Close. The helper All drives that sequence
 * into a map. The tests cover how each kind of entry maps to attributes, case-insensitive
 * matching, links, unreadable folders and paths longer than PATH_MAX.
 */
#include "platform/core/DirSearch.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <map>

#include "platform/core/FileAttributes.h"
#include "tests/common/TestDir.h"
#include "tests/platform/core/AsOtherUser.h"
#include "tests/platform/core/DeepTree.h"

namespace {

using platform::DirSearch;
using platform::FindEntry;

// Every entry of a search, name -> attributes.
std::map<std::string, uint32_t> All(const std::string& spec, bool needReadOnly = true) {
  std::map<std::string, uint32_t> found;
  DirSearch s;
  FindEntry e;
  // A failed First leaves the map empty. Because the map is keyed by name, a repeated name would
  // keep only its last attributes.
  if (s.First(spec, e, needReadOnly)) {
    do found[e.name] = e.attributes;
    while (s.Next(e));
  }
  return found;
}

class DirSearchTest : public ::testing::Test {
 protected:
  TestDir dir;
};

TEST_F(DirSearchTest, MapsEveryKindOfEntryToItsAttributes) {
  dir.File("plain.txt", "x");
  dir.File(".hidden", "x");
  dir.File("ro.txt", "x");
  dir.SetMode("ro.txt", 0444);
  dir.Folder("sub");
  dir.Folder(".hsub");
  dir.Symlink("sub", "link");
  dir.Symlink("missing", "dangling");
  dir.Fifo("pipe");  // listed, never opened (opening would block this test)

  // The "*" pattern also yields "." and "..", both marked as hidden folders. A link is marked only
  // as reparse, whether its target exists or not, and the FIFO is marked as system.
  auto found = All(dir.Path("*"));
  const std::map<std::string, uint32_t> expected = {
      {".", platform::kAttrDirectory | platform::kAttrHidden},
      {"..", platform::kAttrDirectory | platform::kAttrHidden},
      {"plain.txt", platform::kAttrArchive},
      {".hidden", platform::kAttrArchive | platform::kAttrHidden},
      {"ro.txt", platform::kAttrArchive | platform::kAttrReadOnly},
      {"sub", platform::kAttrDirectory},
      {".hsub", platform::kAttrDirectory | platform::kAttrHidden},
      {"link", platform::kAttrReparse},
      {"dangling", platform::kAttrReparse},
      {"pipe", platform::kAttrSystem},
  };
  EXPECT_EQ(found, expected);

  // Without the read-only bit nothing needs an lstat, and the bit is left out.
  auto quick = All(dir.Path("*.*"), false);
  EXPECT_EQ(quick["ro.txt"], platform::kAttrArchive);
  EXPECT_EQ(quick.size(), expected.size());
}

TEST_F(DirSearchTest, PatternsSpecsAndPlainNames) {
  dir.File("a.txt");
  dir.File("B.TXT");
  dir.File("c.md");
  dir.Folder("d.txt");

  // Matching ignores letter case, so B.TXT is found, and a folder with a matching name counts too:
  // 3 of the 4 entries.
  auto txt = All(dir.Path("*.txt"));
  EXPECT_EQ(txt.size(), 3u);
  EXPECT_TRUE(txt.count("B.TXT"));
  EXPECT_TRUE(txt.count("d.txt"));

  // A plain name finds that one entry (its own letter case, as the file system has it).
  auto one = All(dir.Path("c.md"));
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one.begin()->first, "c.md");
  EXPECT_TRUE(All(dir.Path("missing.md")).empty());

  // A spec ending in a separator, an empty pattern and a file used as a folder open nothing.
  EXPECT_TRUE(All(dir.Path("") + "/").empty());
  EXPECT_TRUE(All("").empty());
  EXPECT_TRUE(All(dir.Path("c.md/*")).empty());
  EXPECT_TRUE(All(dir.Path("nosuch/*")).empty());
}

TEST_F(DirSearchTest, FirstInFolderMatchesPlainNamesWithoutRegardToCase) {
  dir.File("Readme.TXT");
  DirSearch s;
  FindEntry e;
  // A plain name is matched without regard to case, and the entry comes back spelled as the folder
  // holds it.
  ASSERT_TRUE(s.FirstInFolder(platform::OpenFolder(dir.Root()), "readme.txt", e));
  EXPECT_EQ(e.name, "Readme.TXT");
  EXPECT_FALSE(s.Next(e));
  EXPECT_GE(s.FolderFd(), 0);  // open until closed
  s.Close();
  EXPECT_EQ(s.FolderFd(), -1);
  // An invalid descriptor or an empty pattern makes FirstInFolder fail at once.
  EXPECT_FALSE(s.FirstInFolder(-1, "*", e));
  EXPECT_FALSE(s.FirstInFolder(platform::OpenFolder(dir.Root()), "", e));
}

TEST_F(DirSearchTest, OpenSubFolderNeverFollowsALink) {
  dir.Folder("real");
  dir.Symlink("real", "link");
  int parent = platform::OpenFolder(dir.Root());
  ASSERT_GE(parent, 0);
  int real = platform::OpenSubFolder(parent, "real");
  EXPECT_GE(real, 0);
  // The call fails with a negative result, although the same folder opens fine under its own name.
  EXPECT_LT(platform::OpenSubFolder(parent, "link"), 0);
  close(real);
  close(parent);
}

TEST_F(DirSearchTest, UnreadableFolderYieldsNothing) {
  dir.File("closed/a.txt");
  dir.File("open/b.txt");
  // Mode 0755 lets the other user reach the subfolders. "closed" at mode 0 gives no entries rather
  // than an error. "open" gives its file plus "." and "..", hence 3.
  dir.SetMode("", 0755);
  dir.SetMode("closed", 0);
  EXPECT_TRUE(asotheruser::Run([&] {
    return All(dir.Path("closed/*")).empty() && All(dir.Path("open/*")).size() == 3;
  }));
}

TEST_F(DirSearchTest, ReachesPathsLongerThanPathMax) {
  // 25 levels of 200-byte names add over 5000 bytes to the root's path, more than Linux's PATH_MAX
  // of 4096. So every check below must reach deep.txt without one plain path call.
  const std::string name(200, 'n');
  std::string bottom = deeptree::Make(dir.Root(), name, 25, "deep.txt");
  ASSERT_GT(bottom.size(), static_cast<size_t>(PATH_MAX));

  auto found = All(bottom + "/*.txt");
  EXPECT_EQ(found.size(), 1u);
  EXPECT_EQ(All(bottom + "/deep.txt").size(), 1u);  // plain name: a stat of a long path

  struct stat st;
  EXPECT_TRUE(platform::StatPath(bottom + "/deep.txt", st, false));
  EXPECT_EQ(st.st_size, 4);
  int fd = platform::OpenPath(bottom + "/deep.txt", O_RDONLY);
  EXPECT_GE(fd, 0);
  if (fd >= 0) close(fd);
  EXPECT_NE(platform::AttributesOf((bottom + "/deep.txt").c_str()), platform::kInvalidAttributes);
  // Removal works down the levels by descriptor, since the bottom cannot be reached by its path.
  deeptree::Remove(dir.Root(), name);
}

TEST_F(DirSearchTest, AttributesOfAPath) {
  dir.File(".cfg", "x");
  dir.Folder("f");
  EXPECT_EQ(platform::AttributesOf(dir.Path(".cfg").c_str()),
            platform::kAttrArchive | platform::kAttrHidden);
  // A trailing separator on a folder still gives the folder's attributes. A missing path and the
  // empty string both give kInvalidAttributes.
  EXPECT_EQ(platform::AttributesOf((dir.Path("f") + "/").c_str()), platform::kAttrDirectory);
  EXPECT_EQ(platform::AttributesOf(dir.Path("none").c_str()), platform::kInvalidAttributes);
  EXPECT_EQ(platform::AttributesOf(""), platform::kInvalidAttributes);
}

}  // namespace
