/*
 * Tests how list rows get icons from the shared system image lists. SetRowIcon looks up an index
 * with SystemIconIndex, stores it as the row's small icon and sets an overlay. An overload takes
 * an lstat result the caller already has instead of reading the path again. The fixture attaches
 * the system image list to a fresh ListView and adds one row; the realFile flag decides whether a
 * path is examined on disk or treated only as a name. IconHandlesIssued and LiveIconHandles let
 * tests check which lookups create an icon handle and that it is given back.
 */
#include "support/listview/RowIcons.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/gui/ShellInfo.h"
#include "platform/gui/SystemIcons.h"
#include "support/listview/SystemImageLists.h"
#include "tests/common/TestDir.h"
#include "tests/platform/gui/GuiTestApp.h"

namespace {

using namespace platform;

// owned keeps the ListView alive; row is the single row added in SetUp; dir provides the files on
// disk.
class RowIconsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GuiTestApp();
    owned = std::make_unique<ListView>();
    AttachSystemImageList(&list(), false);
    row = list().ListItems().Add("x");
  }
  ListView& list() { return *owned; }
  std::unique_ptr<ListView> owned;
  ListItem row;
  TestDir dir;
};

// "txt" without a dot must get the same index as ".txt" and "a.txt". The ".pdf" check shows the
// lookup does not return one default index for everything.
TEST_F(RowIconsTest, BareExtensionIsLookedUpWithADot) {
  int index = 0;
  EXPECT_TRUE(SetRowIcon(&list(), row, "txt", 0, true, index));
  EXPECT_EQ(index, SystemIconIndex("a.txt", SHGFI_SMALLICON, false));
  EXPECT_EQ(index, SystemIconIndex(".txt", SHGFI_SMALLICON, false));
  EXPECT_EQ(row.SmallIcon(), index);
  EXPECT_NE(index, SystemIconIndex(".pdf", SHGFI_SMALLICON, false));
}

// The folder is named "ordner.txt" so that, by name alone, it looks like a text file; with
// realFile it must get a different, folder icon.
TEST_F(RowIconsTest, FoldersGetTheirOwnIconFilesTheirTypes) {
  std::string folder = dir.Folder("ordner.txt");
  std::string file = dir.File("brief.txt", "x");
  const int issued = IconHandlesIssued(), live = LiveIconHandles();
  int folderIcon = SystemIconIndex(folder, SHGFI_SMALLICON, true);
  EXPECT_EQ(IconHandlesIssued(), issued + 1);  // the folder's own icon, by handle ...
  EXPECT_EQ(LiveIconHandles(), live);          // ... which is given back
  EXPECT_EQ(SystemIconIndex(file, SHGFI_SMALLICON, true), SystemIconIndex("x.txt", SHGFI_SMALLICON, false));
  EXPECT_EQ(IconHandlesIssued(), issued + 1);  // a file never asks for a handle
  EXPECT_NE(folderIcon, SystemIconIndex(file, SHGFI_SMALLICON, true));
  // Without the real-file flag a folder is only a name.
  EXPECT_EQ(SystemIconIndex(folder, SHGFI_SMALLICON, false), SystemIconIndex("y.txt", SHGFI_SMALLICON, false));
}

// HOME is pointed at a test folder so that folder counts as home, and it is restored right after
// the two lookups.
TEST_F(RowIconsTest, SpecialFoldersHaveTheirOwnIcon) {
  std::string home = getenv("HOME") ? getenv("HOME") : "";
  setenv("HOME", dir.Folder("heim").c_str(), 1);
  int homeIcon = SystemIconIndex(dir.Path("heim"), SHGFI_SMALLICON, true);
  int plainIcon = SystemIconIndex(dir.Folder("normal"), SHGFI_SMALLICON, true);
  setenv("HOME", home.c_str(), 1);
  EXPECT_NE(homeIcon, plainIcon);
}

// Expected overlays: 2 for a symbolic link, 1 for a folder named by a "path=" line in the
// usershare folder, and 0 for a plain or missing file. SetUsershareFolder("") at the end resets
// the usershare setting for later tests.
TEST_F(RowIconsTest, LinksAndSharedFoldersGetTheirOverlay) {
  std::string shared = dir.Folder("geteilt");
  dir.File("shares/g", "path=" + shared + "\n");
  SetUsershareFolder(dir.Path("shares"));
  struct Case {
    std::string path;
    bool realFile;
    int overlay;
  } cases[] = {
      {dir.Symlink(dir.File("ziel.txt"), "verweis.txt"), false, 2},
      {shared, true, 1},
      {dir.File("schlicht.txt"), false, 0},
      {dir.Path("weg.txt"), false, 0},  // a vanished file: icon by name, no overlay
  };
  for (const Case& c : cases) {
    ListItem r = list().ListItems().Add("r");
    int index = 0;
    EXPECT_TRUE(SetRowIcon(&list(), r, c.path, 0, c.realFile, index)) << c.path;
    EXPECT_EQ(r.Overlay(), c.overlay) << c.path;
    EXPECT_GE(index, 0);
  }
  SetUsershareFolder("");
}

// Each path goes through both SetRowIcon forms on two fresh rows. The lstat form must give the
// same index, small icon and overlay, and must issue as many icon handles as the path form. The
// cases cover links to a file, to a folder and to nowhere, a FIFO, and a folder whose name holds a
// '*'.
TEST_F(RowIconsTest, AKnownLstatGivesTheSameIconAndOverlay) {
  std::string shared = dir.Folder("geteilt");
  dir.File("shares/g", "path=" + shared + "\n");
  SetUsershareFolder(dir.Path("shares"));
  dir.File("aXb", "x");  // a folder named with wildcards is searched for: this file may answer
  struct Case {
    std::string path;
    bool realFile;
  } cases[] = {
      {dir.File("brief.txt", "x"), false},
      {dir.Folder("ordner.txt"), true},
      {dir.Folder("ordner.txt"), false},
      {shared, true},
      {dir.Symlink(dir.Path("brief.txt"), "verweis.txt"), false},
      {dir.Symlink(dir.Path("ordner.txt"), "ordnerverweis"), true},
      {dir.Symlink(dir.Path("nirgends"), "kaputt.txt"), true},
      {dir.Folder("a*b"), true},
      {dir.Fifo("pipe.txt"), true},
  };
  for (const Case& c : cases) {
    struct stat st;
    ASSERT_EQ(lstat(c.path.c_str(), &st), 0) << c.path;
    ListItem byPath = list().ListItems().Add("p"), known = list().ListItems().Add("k");
    int a = 0, b = 0;
    const int issued = IconHandlesIssued();
    EXPECT_TRUE(SetRowIcon(&list(), byPath, c.path, 0, c.realFile, a)) << c.path;
    const int issuedByPath = IconHandlesIssued() - issued;
    EXPECT_TRUE(SetRowIcon(&list(), known, c.path, st, 0, c.realFile, b)) << c.path;
    EXPECT_EQ(IconHandlesIssued() - issued, 2 * issuedByPath) << c.path;  // a folder's own icon both times
    EXPECT_EQ(a, b) << c.path;
    EXPECT_EQ(byPath.SmallIcon(), known.SmallIcon()) << c.path;
    EXPECT_EQ(byPath.Overlay(), known.Overlay()) << c.path;
    EXPECT_EQ(SystemIconIndex(c.path, SHGFI_SMALLICON, c.realFile),
              SystemIconIndex(c.path, st, SHGFI_SMALLICON, c.realFile))
        << c.path;
  }
  SetUsershareFolder("");
}

// With a third argument other than 0 (here 7 or 9), the caller's index is kept and put on the row
// as given; -5 ends up as image 0. A default ListItem or a null list makes SetRowIcon return
// false.
TEST_F(RowIconsTest, OtherIconSizesKeepTheCallersIndex) {
  int index = 2;
  EXPECT_TRUE(SetRowIcon(&list(), row, "a.txt", 7, false, index));
  EXPECT_EQ(index, 2);
  EXPECT_EQ(row.SmallIcon(), 2);
  index = -5;
  EXPECT_TRUE(SetRowIcon(&list(), row, "a.txt", 9, false, index));
  EXPECT_EQ(row.SmallIcon(), 0);  // no icon: image 0
  EXPECT_FALSE(SetRowIcon(&list(), ListItem(), "a.txt", 0, false, index));  // no such row
  EXPECT_FALSE(SetRowIcon(nullptr, row, "a.txt", 0, false, index));
}

}  // namespace
