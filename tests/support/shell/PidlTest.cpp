/*
 * Tests the item ID list helpers of the shell context menu code. Lists come from
 * ItemIdListFromPath or ParsePath and are freed through ShellMalloc by the List deleter. A list is
 * a chain of sized items that ends at an empty one. The tests walk it with NextPidlItem, count and
 * size items, copy single items, and find the parent folder of a parsed path.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gui/ItemIdList.h"
#include "support/shell/ShellContextMenu.h"
#include "tests/common/TestDir.h"

namespace {

// Frees through ShellMalloc, the allocator every list in these tests is released with.
struct Freed {
  void operator()(uint8_t* p) const { ShellMalloc()->Free(p); }
};
using List = std::unique_ptr<uint8_t, Freed>;

TEST(Pidl, ItemsAreCountedSizedAndCopied) {
  List list(platform::ItemIdListFromPath("/ab/c/def"));
  ASSERT_TRUE(list);
  EXPECT_EQ(PidlItemCount(list.get()), 3);
  // Item sizes are the name length plus 2: "ab" gives 4, "c" 3, "def" 5.
  EXPECT_EQ(PidlItemSize(list.get()), 4);
  const uint8_t* second = NextPidlItem(list.get());
  EXPECT_EQ(PidlItemSize(second), 3);
  const uint8_t* third = NextPidlItem(second);
  EXPECT_EQ(PidlItemSize(third), 5);
  EXPECT_EQ(NextPidlItem(third), nullptr);
  EXPECT_FALSE(IsEmptyPidl(list.get()));
  struct Case {
    int n;
    const char* path;
  } cases[] = {{1, "/ab"}, {2, "/c"}, {3, "/def"}, {-1, "/def"}, {7, "/def"}};
  for (const Case& c : cases) {
    List copy(CopyPidlItem(list.get(), c.n));
    ASSERT_TRUE(copy);
    EXPECT_EQ(PidlItemCount(copy.get()), 1);
    EXPECT_EQ(platform::PathFromItemIdList(copy.get()), c.path) << c.n;
  }
}

TEST(Pidl, EmptyAndMissingListsGiveAnEmptyCopy) {
  const uint8_t empty[2] = {0, 0};
  EXPECT_TRUE(IsEmptyPidl(empty));
  EXPECT_TRUE(IsEmptyPidl(nullptr));
  EXPECT_EQ(PidlItemCount(nullptr), 0);
  EXPECT_EQ(PidlItemSize(nullptr), 0);
  EXPECT_EQ(NextPidlItem(empty), nullptr);
  for (const uint8_t* source : {static_cast<const uint8_t*>(empty), static_cast<const uint8_t*>(nullptr)}) {
    List copy(CopyPidlItem(source, -1));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(IsEmptyPidl(copy.get()));
  }
  // A size below 2 cannot be stepped over: the list ends there.
  const uint8_t broken[] = {1, 0, 'x', 0, 0};
  EXPECT_EQ(PidlItemCount(broken), 0);
  EXPECT_EQ(NextPidlItem(broken), nullptr);
}

// ParsePath fails for a missing file and for a relative path. ParentFolderOf returns null when the
// items run on below a file.
TEST(Pidl, PathsParseAndFindTheirFolder) {
  TestDir dir;
  dir.File("a/b/c.txt", "x");
  List list(ParsePath(nullptr, dir.Path("a/b/c.txt")));
  ASSERT_TRUE(list);
  std::unique_ptr<platform::ShellFolder> folder = ParentFolderOf(list.get());
  ASSERT_TRUE(folder);
  EXPECT_EQ(folder->Path(), dir.Path("a/b"));
  EXPECT_EQ(ParsePath(nullptr, dir.Path("a/weg.txt")), nullptr);
  EXPECT_EQ(ParsePath(nullptr, "relativ/x"), nullptr);
  List top(platform::ItemIdListFromPath("/tmp"));
  EXPECT_EQ(ParentFolderOf(top.get())->Path(), "/");  // a one-item list: the desktop
  List throughFile(platform::ItemIdListFromPath(dir.Path("a/b/c.txt/d")));
  EXPECT_EQ(ParentFolderOf(throughFile.get()), nullptr);
}

}  // namespace
