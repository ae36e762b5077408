/*
 * Tests GetShellFileInfo, which answers display name, type name, attributes and icons for paths
 * made in a TestDir, and the conversion between paths and item ID lists. Each test calls
 * GuiTestApp first, so type names come in German. The usershare folder set with SetUsershareFolder
 * is global and is reset to empty at the end of the tests that set it. Icon tests call
 * FileIconInit before reading the system image lists.
 */
#include "platform/gui/ShellInfo.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>

#include "platform/gui/ImageList.h"
#include "platform/gui/ItemIdList.h"
#include "platform/gui/SystemIcons.h"
#include "tests/common/TestDir.h"
#include "tests/platform/gui/GuiTestApp.h"

namespace {

using namespace platform;

TEST(ShellInfo, NamesAndTypesComeFromTheNameInGerman) {
  GuiTestApp();
  TestDir dir;
  struct Case {
    std::string rel;
    bool folder;
    const char* display;
    const char* type;  // "" : the shell gives none
  } cases[] = {
      {"brief.txt", false, "brief.txt", "Einfaches Textdokument"},
      {"Bericht.PDF", false, "Bericht.PDF", "PDF-Dokument"},
      {"daten.xyz", false, "daten.xyz", ""},
      {"ohne", false, "ohne", ""},
      {"ordner.txt", true, "ordner.txt", "Ordner"},  // a folder is a folder whatever its name
  };
  for (const Case& c : cases) {
    // Every file gets the same content starting like a PDF, so any type that differs by name shows
    // the type comes from the name, not the bytes.
    std::string path = c.folder ? dir.Folder(c.rel) : dir.File(c.rel, "%PDF-1.4 not read");
    ShFileInfo info;
    EXPECT_NE(GetShellFileInfo(path, 0, &info, SHGFI_DISPLAYNAME | SHGFI_TYPENAME), 0u) << c.rel;
    EXPECT_EQ(info.szDisplayName.toStdString(), c.display);
    EXPECT_EQ(info.szTypeName.toStdString(), c.type) << c.rel;
  }
}

TEST(ShellInfo, MissingPathGivesNothingUnlessAskedByName) {
  GuiTestApp();
  TestDir dir;
  ShFileInfo info;
  // A path that does not exist gives 0 unless SHGFI_USEFILEATTRIBUTES is set; then the type
  // follows from the name and the given attributes.
  EXPECT_EQ(GetShellFileInfo(dir.Path("weg.txt"), 0, &info, SHGFI_TYPENAME), 0u);
  EXPECT_NE(GetShellFileInfo(dir.Path("weg.txt"), 0, &info, SHGFI_TYPENAME | SHGFI_USEFILEATTRIBUTES), 0u);
  EXPECT_EQ(info.szTypeName, QStringLiteral("Einfaches Textdokument"));
  // With kShellAttrDirectory passed, a name without extension is typed as a folder.
  EXPECT_NE(GetShellFileInfo(dir.Path("weg"), kShellAttrDirectory, &info, SHGFI_TYPENAME | SHGFI_USEFILEATTRIBUTES), 0u);
  EXPECT_EQ(info.szTypeName, QStringLiteral("Ordner"));
  EXPECT_EQ(GetShellFileInfo(std::string(), 0, &info, SHGFI_DISPLAYNAME), 0u);
}

TEST(ShellInfo, SpecialFilesAreNamedByKindAndNeverOpened) {
  GuiTestApp();
  TestDir dir;
  // The test would hang if the fifo were opened, so passing shows it is not.
  std::string fifo = dir.Fifo("pipe.txt");  // opening it would block
  ShFileInfo info;
  EXPECT_NE(GetShellFileInfo(fifo, 0, &info, SHGFI_TYPENAME), 0u);
  // The ".txt" name alone would give a text document; a fifo gets a type of its own kind.
  EXPECT_NE(info.szTypeName, QStringLiteral("Einfaches Textdokument"));
  EXPECT_FALSE(info.szTypeName.isEmpty());
}

TEST(ShellInfo, AttributesTellLinksAndSharedFolders) {
  GuiTestApp();
  TestDir dir;
  std::string shared = dir.Folder("geteilt");
  std::string plain = dir.Folder("privat");
  std::string link = dir.Symlink(plain, "verweis");
  // A share is a file named after it in the usershare folder whose "path=" line names the shared
  // folder.
  dir.File("shares/geteilt", "#VERSION 2\npath=" + shared + "/\ncomment=\n");
  SetUsershareFolder(dir.Path("shares"));
  auto attributes = [](const std::string& p) {
    ShFileInfo info;
    return GetShellFileInfo(p, 0, &info, SHGFI_ATTRIBUTES) ? info.dwAttributes : 0u;
  };
  EXPECT_TRUE(attributes(shared) & SFGAO_SHARE);
  EXPECT_TRUE(attributes(shared) & SFGAO_FOLDER);
  EXPECT_FALSE(attributes(plain) & (SFGAO_SHARE | SFGAO_LINK));
  EXPECT_TRUE(attributes(link) & SFGAO_LINK);
  // A path that does not exist makes the call fail, so the lambda gives 0.
  EXPECT_EQ(attributes(dir.Path("nichts")), 0u);
  // With the usershare folder cleared, the same folder is no longer shared.
  SetUsershareFolder("");
  EXPECT_FALSE(attributes(shared) & SFGAO_SHARE);
}

TEST(ShellInfo, IconsComeFromTheSharedListByName) {
  GuiTestApp();
  ASSERT_TRUE(FileIconInit(true));
  TestDir dir;
  std::string folder = dir.Folder("f");
  ShFileInfo a, b, f;
  uintptr_t small = GetShellFileInfo(dir.Path("a.txt"), 0, &a, SHGFI_SMALLICON | SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES);
  // With SHGFI_SYSICONINDEX the call returns the handle of the small system image list.
  EXPECT_EQ(small, static_cast<uintptr_t>(SystemImageList(true)->Handle()));
  GetShellFileInfo(dir.Path("b.txt"), 0, &b, SHGFI_SMALLICON | SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES);
  EXPECT_EQ(a.iIcon, b.iIcon);  // one icon per type
  int before = LiveIconHandles();
  GetShellFileInfo(folder, 0, &f, SHGFI_SMALLICON | SHGFI_ICON);
  EXPECT_NE(f.iIcon, a.iIcon);
  // SHGFI_ICON makes one icon handle that the caller owns.
  EXPECT_EQ(LiveIconHandles(), before + 1);
  EXPECT_TRUE(DestroyIcon(f.hIcon));
  EXPECT_EQ(LiveIconHandles(), before);
  // A second DestroyIcon on the same handle fails.
  EXPECT_FALSE(DestroyIcon(f.hIcon));
  EXPECT_EQ(SystemImageList(true)->Count(), SystemImageList(false)->Count());  // two sizes of one list
}

TEST(ShellInfo, AKnownLstatGivesWhatThePathGives) {
  GuiTestApp();
  ASSERT_TRUE(FileIconInit(true));
  TestDir dir;
  std::string shared = dir.Folder("geteilt");
  // This share file has no trailing slash after the path, unlike the one in the attribute test.
  dir.File("shares/geteilt", "path=" + shared + "\n");
  SetUsershareFolder(dir.Path("shares"));
  // A file, a folder, a shared folder, links to file, folder and nowhere, and a fifo.
  const std::string paths[] = {
      dir.File("brief.txt", "x"),
      dir.Folder("ordner.txt"),
      shared,
      dir.Symlink(dir.Path("brief.txt"), "verweis.txt"),
      dir.Symlink(dir.Path("ordner.txt"), "ordnerverweis"),
      dir.Symlink(dir.Path("nirgends"), "kaputt"),
      dir.Fifo("pipe.txt"),
  };
  const uint32_t flagSets[] = {SHGFI_DISPLAYNAME | SHGFI_TYPENAME | SHGFI_ATTRIBUTES,
                               SHGFI_SMALLICON | SHGFI_SYSICONINDEX,
                               SHGFI_SMALLICON | SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES};
  for (const std::string& path : paths) {
    struct stat st;
    ASSERT_EQ(lstat(path.c_str(), &st), 0) << path;
    for (uint32_t flags : flagSets) {
      ShFileInfo byPath, known;
      // The path overload is told about folders by kShellAttrDirectory, taken from lstat.
      const uintptr_t a = GetShellFileInfo(path, S_ISDIR(st.st_mode) ? kShellAttrDirectory : 0, &byPath, flags);
      // This overload takes the lstat result instead of reading the path again.
      const uintptr_t b = GetShellFileInfo(path, st, &known, flags);
      EXPECT_EQ(a, b) << path << " " << flags;
      EXPECT_EQ(byPath.szDisplayName, known.szDisplayName) << path;
      EXPECT_EQ(byPath.szTypeName, known.szTypeName) << path;
      EXPECT_EQ(byPath.dwAttributes, known.dwAttributes) << path << " " << flags;
      EXPECT_EQ(byPath.iIcon, known.iIcon) << path << " " << flags;
    }
  }
  SetUsershareFolder("");
}

TEST(ShellInfo, TypeNamesFollowTheLocale) {
  GuiTestApp();
  TestDir dir;
  const std::string file = dir.File("brief.txt", "x");
  auto type = [&] {
    ShFileInfo info;
    GetShellFileInfo(file, 0, &info, SHGFI_TYPENAME);
    return info.szTypeName.toStdString();
  };
  EXPECT_EQ(type(), "Einfaches Textdokument");
  // Changing the default locale changes the type name on the next call.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  const std::string english = type();
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_NE(english, "Einfaches Textdokument");
  EXPECT_FALSE(english.empty());
  EXPECT_EQ(type(), "Einfaches Textdokument");
}

TEST(ItemIdList, PathsRoundTripThroughItemsWithTheirBytes) {
  const std::string odd = std::string("/tmp/a\xff", 7) + "/b c";
  for (const std::string& path : {std::string("/home/user/a.txt"), odd, std::string("/")}) {
    uint8_t* list = ItemIdListFromPath(path);
    ASSERT_NE(list, nullptr) << path;
    EXPECT_EQ(PathFromItemIdList(list), path);
    ShellAllocator* allocator = nullptr;
    ASSERT_EQ(GetShellAllocator(&allocator), 0);
    allocator->Free(list);
  }
  uint8_t* list = ItemIdListFromPath("/ab/c");
  // Each component is its size, counting the two size bytes, then its bytes: "ab" is 2+2=4 and "c"
  // is 1+2=3, little-endian, closed by two zero bytes.
  const uint8_t expected[] = {4, 0, 'a', 'b', 3, 0, 'c', 0, 0};
  EXPECT_EQ(std::memcmp(list, expected, sizeof expected), 0);
  ShellAllocator* allocator = nullptr;
  GetShellAllocator(&allocator);
  allocator->Free(list);
  // Empty and relative paths and ones with "." or ".." components give no list.
  for (const char* bad : {"", "relative/x", "/a/../b", "/a/./b"}) EXPECT_EQ(ItemIdListFromPath(bad), nullptr) << bad;
  // A component of 70000 bytes plus its two size bytes does not fit the two-byte size field.
  EXPECT_EQ(ItemIdListFromPath("/" + std::string(70000, 'x')), nullptr);
}

}  // namespace
