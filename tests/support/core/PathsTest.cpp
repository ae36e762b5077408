#include "support/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/common/TestDir.h"

namespace {

struct TextCase {
  std::string in;
  std::string out;
};

TEST(Paths, AddBackslash) {
  const TextCase cases[] = {
      {"  /x  ", "/x/"}, {"", ""},        {"   ", ""},
      {"/", "/"},        {"/x/", "/x/"},  {"/x\\", "/x\\/"},  // the foreign separator is a name
      {"\tx", "\tx/"},   // only spaces are trimmed
  };
  for (const auto& c : cases) EXPECT_EQ(AddBackslash(c.in), c.out) << "'" << c.in << "'";
}

TEST(Paths, RemoveBackslash) {
  const TextCase cases[] = {{"/", "/"},        {"\\", "\\"}, {"/x//", "/x/"},
                            {"/x\\", "/x\\"},  // a name ending with "\"
                            {"/x", "/x"},       {"", ""},     {" /x/ ", " /x/ "}};
  for (const auto& c : cases) EXPECT_EQ(RemoveBackslash(c.in), c.out) << "'" << c.in << "'";
}

TEST(Paths, NamePartsOfAPath) {
  struct Case {
    std::string path, name, folder, extension;
  };
  const Case cases[] = {
      {"/a/b.txt", "b.txt", "/a", "txt"},
      {"/a/", "", "/a", ""},
      {"/x", "x", "", ""},
      {"abc", "abc", "abc", ""},            // a bare name is its own folder part
      {"/a.b/c", "c", "/a.b", ""},          // only a dot of the last component counts
      {"c.tar.gz", "c.tar.gz", "c.tar.gz", "gz"},
      {"/h/.profile", ".profile", "/h", "profile"},
      {"name.", "name.", "name.", ""},
      // "\" is a character of a name: "sub\f" lies in "/s", not in "/s/sub".
      {"/s/sub\\f", "sub\\f", "/s", ""},
      {"/a\\b/c.d", "c.d", "/a\\b", "d"},
      {"/a.b\\c", "a.b\\c", "", "b\\c"},
      {"a\\b.c", "a\\b.c", "a\\b.c", "c"},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileNamePart(c.path), c.name) << c.path;
    EXPECT_EQ(FolderPart(c.path), c.folder) << c.path;
    EXPECT_EQ(ExtensionPart(c.path), c.extension) << c.path;
  }
  EXPECT_EQ(FileNamePart("/a/b/", true), "b");
}

TEST(Paths, StripAtNull) {
  const TextCase cases[] = {{std::string("ab\0cd", 5), "ab"},
                            {std::string("\0x", 2), ""},
                            {"  ab  ", "ab"},
                            {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(StripAtNull(c.in), c.out);
}

TEST(Paths, FileAndFolderExistence) {
  TestDir dir;
  dir.File("f.txt", "x");
  dir.Folder("sub");
  dir.Symlink("sub", "linked");
  struct Case {
    std::string path;
    bool file, folder;
  };
  const Case cases[] = {
      {"", false, false},
      {".", false, true},
      {dir.Path("f.txt"), true, false},
      {dir.Path("sub"), true, true},
      {dir.Path("sub") + "/", false, true},   // a trailing separator finds no entry
      {dir.Path("*.txt"), true, false},       // a pattern that matches
      {dir.Path("*.md"), false, false},
      {dir.Path("none"), false, false},
      {dir.Path("linked"), true, true},       // a link to a folder is a folder to search
      {"/", false, true},                     // the one drive root
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileExists(c.path), c.file) << c.path;
    EXPECT_EQ(FolderExists(c.path), c.folder) << c.path;
  }
}

TEST(Paths, CreateFolderPath) {
  TestDir dir;
  std::string deep = dir.Path("a/b/c");
  EXPECT_TRUE(CreateFolderPath(deep));
  EXPECT_TRUE(FolderExists(deep));
  EXPECT_TRUE(CreateFolderPath(deep + "/"));  // exists already
  dir.File("file", "x");
  EXPECT_FALSE(CreateFolderPath(dir.Path("file/below")));
  // "\" is a character of a name here, never a separator: no stray folders.
  EXPECT_TRUE(CreateFolderPath(dir.Path("x\\y")));
  EXPECT_TRUE(FolderExists(dir.Path("x\\y")));
  EXPECT_FALSE(FolderExists(dir.Path("x")));
}

TEST(Paths, SameObjectSpellingTakesOnlyAnotherNameOfTheSameObject) {
  TestDir dir;
  const std::string folder = dir.Folder("Ordner");
  dir.Symlink("Ordner", "ORDNER");  // another spelling of the same folder, as without case
  dir.Folder("ordner");             // a folder of its own
  const std::string file = dir.File("Ordner/a.txt", "x");
  struct Case {
    std::string path, changed, result;
  } cases[] = {
      {folder, dir.Path("ORDNER"), dir.Path("ORDNER")},
      {file, dir.Path("ORDNER/a.txt"), dir.Path("ORDNER/a.txt")},
      {folder, dir.Path("ordner"), folder},
      {folder, dir.Path("Weg"), folder},
      {dir.Path("weg"), dir.Path("Weg"), dir.Path("weg")},
      {"", folder, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SameObjectSpelling(c.path, c.changed), c.result) << c.changed;
}

TEST(Paths, WindowsFolderIsTheHomeFolder) {
  const char* old = std::getenv("HOME");
  std::string saved = old ? old : "";
  setenv("HOME", "/home/tester", 1);
  EXPECT_EQ(WindowsFolder(), "/home/tester/");
  if (old) setenv("HOME", saved.c_str(), 1);
  else unsetenv("HOME");
}

}  // namespace
