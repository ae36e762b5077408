#include "platform/core/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <fstream>
#include <set>
#include <sstream>

#include "tests/common/TestDir.h"
#include "tests/platform/core/AsOtherUser.h"

namespace {

using platform::AtomicFileWriter;
using platform::WriteFileAtomically;

TEST(AtomicFile, RefusesWhatIsNoRegularFileAndChangesNothing) {
  TestDir dir;
  dir.File("folder/inside", "keep");
  dir.File("plain", "x");
  struct Case {
    const char* name;
    std::string path;
  };
  std::vector<Case> cases = {
      {"folder", dir.Path("folder")},
      {"FIFO", dir.Fifo("fifo")},
      {"socket", dir.Socket("socket")},
      {"dangling link", dir.Symlink("nowhere", "dangling")},
      {"link to a FIFO", dir.Symlink(dir.Path("fifo"), "to-fifo")},
      {"link to a folder", dir.Symlink(dir.Path("folder"), "to-folder")},
      {"missing folder", dir.Path("nosuch/f")},
      {"below a file", dir.Path("plain/f")},
      {"name ending in /", dir.Path("new") + "/"},
      {"empty path", ""},
  };
  // Device nodes can only be made by root; CI runs as root.
  if (std::string device = dir.Device("device"); !device.empty()) cases.push_back({"device", device});
  const std::set<std::string> before = EntryNames(dir.Root());
  for (const Case& c : cases) {
    struct stat old = LinkStat(c.path);
    EXPECT_FALSE(WriteFileAtomically(c.path, "new")) << c.name;
    struct stat now = LinkStat(c.path);
    EXPECT_EQ(now.st_ino, old.st_ino) << c.name;
    EXPECT_EQ(now.st_mode, old.st_mode) << c.name;
    EXPECT_EQ(EntryNames(dir.Root()), before) << c.name;
  }
  EXPECT_EQ(ReadWholeFile(dir.Path("folder/inside")), "keep");
  EXPECT_EQ(ReadWholeFile(dir.Path("plain")), "x");
}

TEST(AtomicFile, RefusesFilesThisUserMayNotWrite) {
  TestDir dir;
  dir.SetMode("", 0777);
  const std::string readOnly = dir.File("ro", "old");
  dir.SetMode("ro", 0444);
  const std::string inLockedFolder = dir.File("locked/f", "old");
  dir.SetMode("locked/f", 0666);
  dir.SetMode("locked", 0555);
  // Root writes anything, so the refusal is checked as another user.
  EXPECT_TRUE(asotheruser::Run([&] {
    return !WriteFileAtomically(readOnly, "new") && !WriteFileAtomically(inLockedFolder, "new") &&
           !WriteFileAtomically(dir.Path("locked/new"), "new");
  }));
  EXPECT_EQ(ReadWholeFile(readOnly), "old");
  EXPECT_EQ(ReadWholeFile(inLockedFolder), "old");
  EXPECT_EQ(EntryNames(dir.Path("locked")), std::set<std::string>{"f"});
}

TEST(AtomicFile, WritesThroughLinksAndKeepsModeAndOwner) {
  for (AtomicFileWriter::Temp temp : {AtomicFileWriter::Temp::Unnamed, AtomicFileWriter::Temp::Named}) {
    const char* how = temp == AtomicFileWriter::Temp::Unnamed ? "unnamed" : "named";
    TestDir dir;
    const std::string real = dir.File("real/list", "old");
    dir.SetMode("real/list", 0600);
    const bool root = geteuid() == 0;
    if (root) {
      ASSERT_EQ(chown(real.c_str(), 65534, 65534), 0);
    }
    const std::string link = dir.Symlink(dir.Symlink(real, "link1"), "link2");  // a chain of links

    bool exists = false;
    const std::string target = platform::ResolveWriteTarget(link, exists);
    EXPECT_TRUE(exists);
    AtomicFileWriter writer(target, temp);
    ASSERT_TRUE(writer.IsOpen()) << how;
    EXPECT_EQ(writer.IsUnnamed(), temp == AtomicFileWriter::Temp::Unnamed) << how;
    EXPECT_TRUE(writer.Write("new ") && writer.Write("content"));
    EXPECT_EQ(ReadWholeFile(real), "old") << how << ": visible before the commit";
    ASSERT_TRUE(writer.Commit()) << how;

    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path("link1")));
    EXPECT_EQ(ReadWholeFile(real), "new content") << how;
    struct stat st = LinkStat(real);
    EXPECT_EQ(st.st_mode & 07777, 0600u) << how;
    if (root) {
      EXPECT_EQ(st.st_uid, 65534u) << how;
      EXPECT_EQ(st.st_gid, 65534u) << how;
    }
    EXPECT_EQ(EntryNames(dir.Path("real")), std::set<std::string>{"list"}) << how;

    // A new file: the usual mode under the umask.
    mode_t old = umask(027);
    AtomicFileWriter fresh(dir.Path("real/fresh"), temp);
    EXPECT_TRUE(fresh.Write("x") && fresh.Commit()) << how;
    umask(old);
    EXPECT_EQ(LinkStat(dir.Path("real/fresh")).st_mode & 07777, 0640u) << how;
    EXPECT_EQ(EntryNames(dir.Path("real")), (std::set<std::string>{"fresh", "list"})) << how;
  }
}

TEST(AtomicFile, UncommittedOrFailedWritesLeaveNothing) {
  TestDir dir;
  const std::string file = dir.File("f", "old");
  { AtomicFileWriter dropped(file); dropped.Write("half"); }
  { AtomicFileWriter dropped(file, AtomicFileWriter::Temp::Named); dropped.Write("half"); }
  EXPECT_EQ(ReadWholeFile(file), "old");
  EXPECT_EQ(EntryNames(dir.Root()), std::set<std::string>{"f"});

  // A writer killed in the middle (here by the file size limit) leaves the old file and nothing
  // else: the new file has no name until it is complete.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    struct rlimit limit = {4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    AtomicFileWriter writer(file);
    writer.Write(std::string(1 << 20, 'x'));  // SIGXFSZ ends the process here
    writer.Commit();
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
  EXPECT_EQ(ReadWholeFile(file), "old");
  EXPECT_EQ(EntryNames(dir.Root()), std::set<std::string>{"f"});
}

// Starts a writer of `file` in a child process and kills it just before its hidden new file would
// take the target's place; the child's process id (it has ended and is reaped).
pid_t WriterKilledBeforeReplacing(const std::function<void()>& write) {
  pid_t pid = fork();
  if (pid == 0) {
    platform::SetBeforeReplaceHook([] { raise(SIGKILL); });
    write();
    _exit(0);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) return -1;
  return pid;
}

// A writer killed between naming its new file and renaming it leaves that hidden file. A later
// writer of the same target removes it only where no live writer can own it: holding the target's
// lock, or when its process has ended and it is older than a minute (a process id says nothing
// about a writer on another machine that shares the folder).
TEST(AtomicFile, LeftoversOfAKilledWriterGoOnlyWhereNoWriterCanOwnThem) {
  TestDir dir;
  const std::string file = dir.File("f", "old");
  const pid_t dead = WriterKilledBeforeReplacing([&] { WriteFileAtomically(file, "new"); });
  ASSERT_GT(dead, 0);
  EXPECT_EQ(ReadWholeFile(file), "old");
  std::set<std::string> names = EntryNames(dir.Root());
  ASSERT_EQ(names.size(), 2u);
  const std::string leftover = *names.begin() == "f" ? *names.rbegin() : *names.begin();
  EXPECT_EQ(leftover.rfind(".f." + std::to_string(dead) + ".", 0), 0u) << leftover;

  const std::string alive = ".f.1.0123456789.tmp";  // process 1 lives as long as the system
  const std::string ours = ".f." + std::to_string(getpid()) + ".abcdefghij.tmp";
  const std::string others[] = {".g." + std::to_string(dead) + ".0123456789.tmp",  // another file's
                                ".f." + std::to_string(dead) + ".short.tmp",       // not our pattern
                                ".f." + std::to_string(dead) + ".0123456789.tmp~", "f.1.0123456789.tmp"};
  for (const std::string& name : others) dir.File(name, "x");
  dir.File(alive, "x");
  auto age = [&](const std::vector<std::string>& which) {
    for (const std::string& name : which) dir.SetTime(name, time(nullptr) - 120);
  };
  auto present = [&](const std::string& name) { return EntryNames(dir.Root()).count(name) == 1; };

  ASSERT_TRUE(WriteFileAtomically(file, "second"));
  EXPECT_TRUE(present(leftover)) << "its writer may be on another machine and still renaming it";

  age({leftover, alive});
  for (const std::string& name : others) age({name});
  ASSERT_TRUE(WriteFileAtomically(file, "third"));
  EXPECT_FALSE(present(leftover)) << "its process has ended a minute ago";
  EXPECT_TRUE(present(alive)) << "its process is alive";

  dir.File(ours, "x");
  AtomicFileWriter locked(file, AtomicFileWriter::Temp::Named, AtomicFileWriter::Lock::Held);
  ASSERT_TRUE(locked.Write("fourth") && locked.Commit());
  EXPECT_FALSE(present(alive)) << "with the lock held";
  EXPECT_FALSE(present(ours)) << "with the lock held";
  for (const std::string& name : others) EXPECT_TRUE(present(name)) << name;
  EXPECT_EQ(ReadWholeFile(file), "fourth");
}

}  // namespace
