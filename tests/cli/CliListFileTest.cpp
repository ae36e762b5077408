// dateisuche-cli with file list files that are crafted or stand where nothing may be written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/cli/RunProgram.h"
#include "tests/common/TestDir.h"

namespace {

using clitest::Result;
using clitest::RunProgram;

// Counts newline-ended messages on stderr; each refused run must give exactly one.
int MessageLines(const Result& r) { return static_cast<int>(std::count(r.err.begin(), r.err.end(), '\n')); }

TEST(CliListFile, SaveIsRefusedWhereNoListFileMayStand) {
  TestDir dir;
  dir.File("data/a.txt", "a");
  dir.File("folder/inside", "keep");
  // A FIFO, a socket, a folder and a dangling link: none of them may be replaced by a list file.
  std::vector<std::string> targets = {dir.Fifo("fifo"), dir.Socket("socket"), dir.Path("folder"),
                                      dir.Symlink("nowhere", "dangling")};
  // As root (CI), a device node stands in for /dev/null.
  if (std::string device = dir.Device("null"); !device.empty()) targets.push_back(device);
  for (const std::string& target : targets) {
    // Unchanged inode and mode afterwards show the target was neither replaced nor altered;
    // LinkStat looks at a link itself, not at what it points to.
    struct stat before = LinkStat(target);
    Result r = RunProgram({"--save-list", target, dir.Path("data")});
    EXPECT_EQ(r.status, 2) << target;
    EXPECT_EQ(MessageLines(r), 1) << target << ": " << r.err;
    struct stat after = LinkStat(target);
    EXPECT_EQ(after.st_ino, before.st_ino) << target;
    EXPECT_EQ(after.st_mode, before.st_mode) << target;
  }
  // The folder's contents are untouched as well.
  EXPECT_EQ(ReadWholeFile(dir.Path("folder/inside")), "keep");
}

TEST(CliListFile, SaveWritesThroughALinkAndKeepsModeAndOwner) {
  TestDir dir;
  dir.File("data/a.txt", "a");
  const std::string real = dir.File("lists/found.adfl", "old list");
  dir.SetMode("lists/found.adfl", 0600);
  const bool root = geteuid() == 0;
  // Only root may give the file another owner, so the owner checks run only when the test runs as
  // root.
  if (root) {
    ASSERT_EQ(chown(real.c_str(), 65534, 65534), 0);
  }
  const std::string link = dir.Symlink(real, "link.adfl");
  Result r = RunProgram({"--save-list", link, dir.Path("data")});
  EXPECT_EQ(r.status, 0) << r.err;
  // The link stays a link, and the new list lands in the file it points to, keeping mode 0600 and
  // the owner.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadWholeFile(real).substr(0, 4), "ADFL");
  struct stat st = LinkStat(real);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  if (root) {
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
  }
  // Loading through the link yields the one saved path.
  EXPECT_EQ(RunProgram({"--load-list", link}).out, dir.Path("data/a.txt") + "\n");
}

// A sparse file whose header agrees with its size promises 2^31-1 records that it does not hold.
TEST(CliListFile, CraftedListIsStatusTwoAndLoadsNothing) {
  TestDir dir;
  std::string header = std::string("ADFL") + std::string("\x01\x00\x00\x00", 4) + std::string("\xff\xff\xff\x7f", 4) +
                       "/" + std::string(255, ' ');
  const std::string list = dir.File("crafted.adfl", header);
  // The 268 header bytes plus 13 bytes for each of 2147483647 records: the size matches the count,
  // so only reading the records can show they are missing.
  ASSERT_EQ(truncate(list.c_str(), 268LL + 13LL * 2147483647LL), 0);
  // Both output forms must refuse the file the same way.
  for (bool longFormat : {false, true}) {
    std::vector<std::string> args = {"--load-list", list};
    if (longFormat) args.push_back("--long");
    Result r = RunProgram(args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(MessageLines(r), 1) << r.err;
  }
}

}  // namespace
