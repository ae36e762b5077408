#include "search/app/AppPaths.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "support/Paths.h"
#include "tests/common/TestDir.h"

TEST(StripQuotes, Table) {
  struct Case {
    const char* text;
    int flags;
    const char* expected;
  } cases[] = {
      {"\"/home/a b\"", 3, "/home/a b"},
      {"'/x'", 3, "/x"},
      {"  \"/x\"  ", 3, "\"/x\""},  // a blank before the quote stops the stripping
      {"\"\"/x\"'", 3, "/x"},
      {"\"/x\" ", 3, "/x\""},  // right side: the blank stops, then it is trimmed
      {"\"/x\"", 1, "/x\""},
      {"\"/x\"", 2, "\"/x"},
      {"", 3, ""},
      {"\"\"", 3, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(StripQuotes(c.text, c.flags), c.expected) << c.text;
}

TEST(AppFileName, BesideTheProgram) {
  std::string ini = AppFileName(".ini", "");
  EXPECT_EQ(FileNamePart(ini), "app_paths_test.ini");
  EXPECT_TRUE(FolderExists(FolderPart(ini)));
  EXPECT_EQ(AppFileName("ini", "sub"), FolderPart(ini) + "/sub/app_paths_test.ini");
}

TEST(UserDataFolder, CreatesTheSubfolderInTheConfigFolder) {
  TestDir dir;
  setenv("XDG_CONFIG_HOME", dir.Path("cfg").c_str(), 1);
  // The config folder itself is missing at first, as on a fresh account.
  EXPECT_EQ(UserDataFolder("Search"), dir.Path("cfg/Search/"));
  EXPECT_TRUE(FolderExists(dir.Path("cfg/Search")));
  EXPECT_EQ(UserDataFolder(""), dir.Path("cfg/"));
  unsetenv("XDG_CONFIG_HOME");
}

TEST(UserDataFolder, FallsBackToHomeWhenNothingCanBeCreated) {
  TestDir dir;
  dir.File("blocker", "x");  // a file where the config folder should be
  setenv("XDG_CONFIG_HOME", dir.Path("blocker").c_str(), 1);
  setenv("HOME", dir.Root().c_str(), 1);
  EXPECT_EQ(UserDataFolder("Search"), dir.Root() + "/");
  unsetenv("XDG_CONFIG_HOME");
}

TEST(HistoryIniFileFor, BesideTheProgramOnlyWhereItCanBeWritten) {
  TestDir dir;
  const std::string beside = dir.Path("dateisuche.ini"), settings = dir.Path("cfg/dateisuche.ini");
  EXPECT_EQ(HistoryIniFileFor(beside, settings), beside);
  EXPECT_EQ(HistoryIniFileFor(dir.Path("missing/dateisuche.ini"), settings), settings);
}
