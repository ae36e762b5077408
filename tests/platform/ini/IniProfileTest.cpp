/*
 * Tests the profile functions and the update lock against real files in a temporary folder. Read
 * and write cases come from tables, and each case is checked against the exact bytes of the file
 * afterwards. For writes, the set of names left in the folder is checked too. Later tests fork
 * child processes to kill a writer partway through a save, to race two writers on one file, and to
 * hold the lock while another write waits. Read and Section wrap the C-style calls so that each
 * test can compare plain strings.
 */
#include "platform/core/IniProfile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/core/AtomicFile.h"
#include "platform/core/UpdateLock.h"
#include "tests/common/TestDir.h"
#include "tests/platform/core/AsOtherUser.h"

namespace {

// Reads the whole file as raw bytes, so CR, NUL and non-UTF-8 bytes survive for exact comparison;
// a file that cannot be opened yields an empty string.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The default "<def>" differs from every value in the tables, so a missing key can be told apart
// from an empty value.
std::string Read(const std::string& file, const std::string& section, const std::string& key,
                 const std::string& def = "<def>", uint32_t size = 4096) {
  std::string out;
  uint32_t n = platform::GetProfileString(section, key, def, out, size, file);
  // Every read also checks that the returned count equals the length of the string that came back.
  EXPECT_EQ(n, out.size());
  return out;
}

// Entries come back separated by NUL bytes; the output is cut to the returned count so that the
// comparisons see only what the call reported.
std::string Section(const std::string& file, const std::string& section, uint32_t size = 32767) {
  std::string out;
  uint32_t n = platform::GetProfileSection(section, out, size, file);
  return out.substr(0, n);
}

using namespace std::string_view_literals;

// content is a string_view so that a literal with an embedded NUL keeps its length; a const char*
// would end at the NUL.
struct ReadCase {
  const char* name;
  std::string_view content;
  const char* section;
  const char* key;
  const char* expected;
};

// An expected value of "<def>" means the key was not found and the default came back.
const ReadCase kReadCases[] = {
    {"plain", "[Files]\n01=/home\n02=/tmp\n", "Files", "02", "/tmp"},
    {"names ignore case", "[FiLeS]\nKeY=v\n", "files", "KEY", "v"},
    {"utf8 names fold", "[ÄRGER]\nÖL=1\n", "ärger", "öl", "1"},
    {"blanks around key and value", "[s]\n  k \t=  a b \t\n", "s", "k", "a b"},
    {"blanks around section name", "  [ s ]  \nk=v\n", "s", "k", "v"},
    {"double quotes removed", "[s]\nk=\"a b\"\n", "s", "k", "a b"},
    {"single quotes removed", "[s]\nk='x'\n", "s", "k", "x"},
    {"unbalanced quote kept", "[s]\nk=\"x\n", "s", "k", "\"x"},
    {"lone quote kept", "[s]\nk=\"\n", "s", "k", "\""},
    {"empty value is empty, not the default", "[s]\nk=\n", "s", "k", ""},
    {"first duplicate key wins", "[s]\nk=1\nK=2\n", "s", "k", "1"},
    {"only first duplicate section counts", "[s]\na=1\n[t]\n[S]\nb=2\n", "s", "b", "<def>"},
    {"value keeps later equals signs", "[s]\nk=a=b\n", "s", "k", "a=b"},
    {"line without equals is a key without value", "[s]\nk\nk=2\n", "s", "k", "<def>"},
    {"comment is no key", "[s]\n;k=1\nk=2\n", "s", ";k", "<def>"},
    {"key before any section", "k=1\n[s]\n", "s", "k", "<def>"},
    {"missing key", "[s]\na=1\n", "s", "b", "<def>"},
    {"missing section", "[s]\na=1\n", "t", "a", "<def>"},
    {"key of next section not taken", "[s]\n[t]\na=1\n", "s", "a", "<def>"},
    {"CR LF lines", "[s]\r\na=1\r\nb=2\r\n", "s", "a", "1"},
    {"no final line break", "[s]\na=1", "s", "a", "1"},
    {"byte order mark", "\xEF\xBB\xBF[s]\na=1\n", "s", "a", "1"},
    {"header with text after it", "[s] ; note\na=1\n", "s", "a", "1"},
    {"header without closing bracket", "[s\na=1\n", "s", "a", "1"},
    {"NUL ends a line's text", "[s]\na=1\0xyz\n"sv, "s", "a", "1"},
    {"empty file", "", "s", "a", "<def>"},
};

// Each case overwrites the same file and then checks that reading left its bytes untouched.
TEST(IniProfileRead, ReadsLikeTheProfileFunctions) {
  TestDir dir;
  for (const ReadCase& c : kReadCases) {
    // Copying through the string_view keeps embedded NUL bytes that a C string would drop.
    std::string content(c.content);
    std::string f = dir.File("t.ini", content);
    EXPECT_EQ(Read(f, c.section, c.key), c.expected) << c.name;
    EXPECT_EQ(Slurp(f), content) << c.name << ": reading changed the file";
  }
}

TEST(IniProfileRead, MissingFileFolderAndFifoGiveDefault) {
  TestDir dir;
  EXPECT_EQ(Read(dir.Path("none.ini"), "s", "k"), "<def>");
  EXPECT_EQ(Read(dir.Folder("folder.ini"), "s", "k"), "<def>");
  EXPECT_EQ(Read(dir.Fifo("fifo.ini"), "s", "k"), "<def>");  // must not block
  EXPECT_EQ(Section(dir.Fifo("fifo2.ini"), "s"), "");
  // The link points at itself, so opening it fails with a loop instead of reaching a file.
  EXPECT_EQ(Read(dir.Symlink("loop.ini", "loop.ini"), "s", "k"), "<def>");
}

TEST(IniProfileRead, DefaultLosesTrailingBlanks) {
  TestDir dir;
  // Only trailing blanks are dropped; the leading blank stays, so " d  " becomes " d".
  EXPECT_EQ(Read(dir.Path("none.ini"), "s", "k", " d  "), " d");
}

TEST(IniProfileRead, BufferCutsLongValues) {
  TestDir dir;
  std::string f = dir.File("t.ini", "[s]\nlong=" + std::string(5000, 'x') + "\numl=" + std::string(4094, 'a') + "\xC3\xA4" +
                                        "\nbin=" + std::string(4094, 'a') + "\xC3\xC3\xC3\n");
  // A 4096-byte buffer holds at most 4095 characters, so the 5000 x's come back as 4095.
  EXPECT_EQ(Read(f, "s", "long"), std::string(4095, 'x'));
  // A two-byte character that does not fit is left out whole.
  EXPECT_EQ(Read(f, "s", "uml"), std::string(4094, 'a'));
  // Bytes that are no UTF-8 are cut where the buffer ends.
  EXPECT_EQ(Read(f, "s", "bin"), std::string(4094, 'a') + "\xC3");
  // A size of 1 leaves room for nothing but the terminator, and a size of 0 must not fail either;
  // both give an empty value.
  EXPECT_EQ(Read(f, "s", "long", "", 1), "");
  EXPECT_EQ(Read(f, "s", "long", "", 0), "");
}

TEST(IniProfileRead, SectionListsEntriesOfFirstSection) {
  TestDir dir;
  // Holds a comment line, a blank line, padded key and value, a bare key, an empty value, and a
  // second section that differs from the first only in case.
  std::string f = dir.File("t.ini",
                           "[a]\nx=1\n[Files]\r\n ; note\r\n\r\n01 = /home \r\nbare\r\n02=\r\n[b]\ny=2\n[files]\n03=c\n");
  using namespace std::string_literals;
  // Only the first matching section counts: comment and blank lines are skipped, blanks are
  // trimmed, the bare key stays as "bare", and 03 from the later [files] section is absent.
  EXPECT_EQ(Section(f, "FILES"), "01=/home\0bare\0" "02=\0"s);
  EXPECT_EQ(Section(f, "none"), "");
  EXPECT_EQ(Section(dir.Path("none.ini"), "a"), "");
  // Too small a buffer: the platform's answer is the size minus two, with the entries cut.
  EXPECT_EQ(Section(f, "Files", 8), "01=/ho");
}

TEST(IniProfileRead, HugeFileAndLongLines) {
  TestDir dir;
  std::string f = dir.Path("big.ini");
  {
    std::ofstream out(f, std::ios::binary);
    // 3 << 20 is 3 MiB of 'q'.
    out << "[head]\nline=" << std::string(3 << 20, 'q') << "\n";  // longer than a kept line
    // Each filler section is about 1006 bytes, and all 30000 of them share the name [s].
    std::string filler = "[s]\n" + std::string(200, 'k') + "=" + std::string(800, 'v') + "\n";
    for (int i = 0; i < 30000; ++i) out << filler;  // about 30 MB
    out << "[last]\nkey=end\n";
  }
  // The key in the last section is still found after the huge line and the 30 MB of filler.
  EXPECT_EQ(Read(f, "last", "key"), "end");
  EXPECT_EQ(Read(f, "head", "line").size(), 4095u);
  auto size = std::filesystem::file_size(f);
  EXPECT_TRUE(platform::WriteProfileString("last", "key", "new", f));
  EXPECT_EQ(Read(f, "last", "key"), "new");
  EXPECT_EQ(Read(f, "head", "line").size(), 4095u);
  // "end" and "new" are both three bytes long, so an unchanged size shows that the rewrite copied
  // the 3 MiB line and all the filler byte for byte.
  EXPECT_EQ(std::filesystem::file_size(f), size);
}

TEST(IniProfileRead, BinaryGarbageDoesNotCrash) {
  TestDir dir;
  std::string bytes;
  uint32_t x = 12345;
  for (int i = 0; i < 200000; ++i) {
    // A fixed seed makes the pseudo-random bytes the same on every run; the top byte of each state
    // is kept.
    x = x * 1103515245u + 12345u;
    bytes.push_back(static_cast<char>(x >> 24));
  }
  // The leading line break makes sure [s] starts a line of its own after the garbage.
  bytes += "\n[s]\nk=v\n";
  std::string f = dir.File("bin.ini", bytes);
  EXPECT_EQ(Read(f, "s", "k"), "v");
  Section(f, "s");
  EXPECT_TRUE(platform::WriteProfileString("s", "k", "w", f));
  std::string after = Slurp(f);
  // The write must keep the garbage before the section exactly as it was.
  EXPECT_EQ(after.substr(0, 200000), bytes.substr(0, 200000));
}

// ---- Writing ----

struct WriteCase {
  const char* name;
  const char* before;  // nullptr: no file
  const char* section;
  const char* key;
  const char* value;  // nullptr: delete
  const char* after;  // nullptr: no file
};

// In the replace case "K = old " becomes "K =new": the key and the blanks up to the equals sign
// stay, and the old value goes with its trailing blank.
const WriteCase kWriteCases[] = {
    {"new file", nullptr, "Files", "01", "/home", "[Files]\n01=/home\n"},
    {"empty value", nullptr, "s", "k", "", "[s]\nk=\n"},
    {"delete in missing file creates nothing", nullptr, "s", "k", nullptr, nullptr},
    {"replace keeps everything else", "; top\n[a]\nx=1\n[s]\n; c\nK = old \ny=2\n\n[b]\nz=3",
     "S", "k", "new", "; top\n[a]\nx=1\n[s]\n; c\nK =new\ny=2\n\n[b]\nz=3"},
    {"replace the first of duplicate keys", "[s]\nk=1\nk=2\n", "s", "k", "9", "[s]\nk=9\nk=2\n"},
    {"write into the first of duplicate sections", "[s]\na=1\n[s]\nk=2\n", "s", "k", "9",
     "[s]\na=1\nk=9\n[s]\nk=2\n"},
    {"add after the last entry, before blanks and comments", "[s]\na=1\n\n; about t\n[t]\n", "s", "k", "v",
     "[s]\na=1\nk=v\n\n; about t\n[t]\n"},
    {"add to a section with only its header", "[s]\n[t]\n", "s", "k", "v", "[s]\nk=v\n[t]\n"},
    {"add after a header without line break", "[s]", "s", "k", "v", "[s]\nk=v\n"},
    {"add after the last line without line break", "[s]\na=1", "s", "k", "v", "[s]\na=1\nk=v\n"},
    {"new section after a file without final line break", "[a]\nx=1", "s", "k", "v",
     "[a]\nx=1\n[s]\nk=v\n"},
    {"new section in an empty file", "", "s", "k", "v", "[s]\nk=v\n"},
    {"CR LF kept for new lines", "[a]\r\nx=1\r\n", "s", "k", "v", "[a]\r\nx=1\r\n[s]\r\nk=v\r\n"},
    {"CR LF kept on replace", "[s]\r\nk=1\r\nz=2\r\n", "s", "k", "22", "[s]\r\nk=22\r\nz=2\r\n"},
    {"key without equals gets its value", "[s]\nk\n", "s", "k", "v", "[s]\nk=v\n"},
    {"key and section trimmed", "", " s ", " k ", "v", "[s]\nk=v\n"},
    {"delete removes the line, section stays", "[s]\na=1\nk=2\nb=3\n", "s", "K", nullptr, "[s]\na=1\nb=3\n"},
    {"delete the last line without line break", "[s]\na=1\nk=2", "s", "k", nullptr, "[s]\na=1\n"},
    {"delete only the first duplicate", "[s]\nk=1\nk=2\n", "s", "k", nullptr, "[s]\nk=2\n"},
    {"delete of a missing key changes nothing", "[s]\na=1", "s", "k", nullptr, "[s]\na=1"},
    {"byte order mark kept", "\xEF\xBB\xBF[s]\nk=1\n", "s", "k", "2", "\xEF\xBB\xBF[s]\nk=2\n"},
    {"value with blanks written as given", "", "s", "k", " a ", "[s]\nk= a \n"},
};

TEST(IniProfileWrite, ChangesOnlyItsLine) {
  for (const WriteCase& c : kWriteCases) {
    // Each case gets a fresh folder, so files left by one case cannot affect the next.
    TestDir dir;
    std::string f = c.before ? dir.File("t.ini", c.before) : dir.Path("t.ini");
    // An empty optional asks for the key to be deleted.
    std::optional<std::string_view> value;
    if (c.value) value = c.value;
    // Deleting from a missing file still reports success, with no file created.
    EXPECT_TRUE(platform::WriteProfileString(c.section, c.key, value, f)) << c.name;
    if (c.after) {
      EXPECT_EQ(Slurp(f), c.after) << c.name;
    } else {
      EXPECT_FALSE(std::filesystem::exists(f)) << c.name;
    }
    // The file and the lock file of its writers stay, nothing else.
    const std::set<std::string> left = c.after ? std::set<std::string>{"t.ini", "t.ini.lock"} : std::set<std::string>{};
    EXPECT_EQ(EntryNames(dir.Root()), left) << c.name << ": temporary file left behind";
  }
}

TEST(IniProfileWrite, WrittenValuesReadBack) {
  TestDir dir;
  std::string f = dir.Path("t.ini");
  // Backslashes, UTF-8, equals signs, semicolons, brackets and an inner quote must all read back
  // unchanged.
  const char* values[] = {"C:\\Daten", "/home/ü ß", "a=b;c", "[not a section]", ";not a comment", "x\"y"};
  for (const char* v : values) {
    ASSERT_TRUE(platform::WriteProfileString("SearchCache", "01", v, f));
    EXPECT_EQ(Read(f, "searchcache", "01"), v);
  }
  // Each write replaced key 01, so only the last value is left, and its inner quote is kept
  // because it does not enclose the value.
  EXPECT_EQ(Section(f, "SearchCache"), std::string("01=x\"y") + '\0');
}

TEST(IniProfileWrite, SameValueDoesNotRewrite) {
  TestDir dir;
  std::string f = dir.File("t.ini", "[s]\nk=v\n");
  struct stat before, after;
  stat(f.c_str(), &before);
  EXPECT_TRUE(platform::WriteProfileString("s", "k", "v", f));
  stat(f.c_str(), &after);
  // A rewrite puts a new file in place, which gets a new inode; the same inode shows that the file
  // was not rewritten.
  EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST(IniProfileWrite, TextsThatCouldAddLinesAreRefused) {
  using namespace std::string_literals;
  struct {
    std::string section, key, value;
  } cases[] = {
      {"s", "k", "a\n[evil]\nx=1"}, {"s", "k", "a\rb"},       {"s", "k", "a\0b"s}, {"s\n[x]", "k", "v"},
      {"s", "k\nx", "v"},          {"s", "a=b", "v"},         {"s", "[evil]", "v"}, {"s", " ;c", "v"},
  };
  for (const auto& c : cases) {
    TestDir dir;
    std::string f = dir.File("t.ini", "[s]\nk=1\n");
    EXPECT_FALSE(platform::WriteProfileString(c.section, c.key, c.value, f)) << c.key << "=" << c.value;
    // A delete is also tried, except for the valid section s and key k, where deleting would
    // succeed and change the file.
    if (c.key != "k" || c.section != "s") {
      EXPECT_FALSE(platform::WriteProfileString(c.section, c.key, std::nullopt, f)) << c.key;
    }
    // No refused write or delete may have touched the file.
    EXPECT_EQ(Slurp(f), "[s]\nk=1\n");
  }
}

TEST(IniProfileWrite, FailsWithoutAWritableFolderAndChangesNothing) {
  TestDir dir;
  EXPECT_FALSE(platform::WriteProfileString("s", "k", "v", dir.Path("missing/t.ini")));
  EXPECT_FALSE(std::filesystem::exists(dir.Path("missing")));
  std::string file = dir.File("plain", "x");
  // A path that runs through a plain file as if it were a folder.
  EXPECT_FALSE(platform::WriteProfileString("s", "k", "v", file + "/t.ini"));
  EXPECT_FALSE(platform::WriteProfileString("s", "k", "v", dir.Folder("folder.ini")));
  EXPECT_FALSE(platform::WriteProfileString("s", "k", "v", dir.Fifo("fifo.ini")));
  // The link's target does not exist.
  EXPECT_FALSE(platform::WriteProfileString("s", "k", "v", dir.Symlink("nowhere", "dangling.ini")));
  EXPECT_FALSE(platform::WriteProfileString("s", "k", "v", ""));
  if (std::filesystem::exists("/proc/self")) {
    // A folder that nobody can create files in, not even root.
    EXPECT_FALSE(platform::WriteProfileString("s", "k", "v", "/proc/dsuche-test.ini"));
  }
  // A read-only folder (the file writable), then a read-only file (its folder writable). Root may
  // write both, so the refusals are checked as another user.
  std::string ro = dir.File("ro/t.ini", "[s]\nk=1\n");
  // The root must be searchable by the other user, or both refusals would come from the blocked
  // path alone.
  dir.SetMode("", 0755);
  dir.SetMode("ro/t.ini", 0666);
  // The file itself is writable but the folder is not, so a write that needs a new file in that
  // folder must fail.
  dir.SetMode("ro", 0555);
  // The lambda returns true when the write was refused.
  EXPECT_TRUE(asotheruser::Run([&] { return !platform::WriteProfileString("s", "k", "2", ro); }));
  dir.SetMode("ro", 0777);
  // Now the folder is writable but the file is read-only.
  dir.SetMode("ro/t.ini", 0444);
  EXPECT_TRUE(asotheruser::Run([&] { return !platform::WriteProfileString("s", "k", "2", ro); }));
  EXPECT_EQ(Slurp(ro), "[s]\nk=1\n");
}

TEST(IniProfileWrite, KeepsPermissionsAndWritesThroughLinks) {
  TestDir dir;
  std::string real = dir.File("real/t.ini", "[s]\nk=1\n");
  dir.SetMode("real/t.ini", 0640);
  // The link lives outside the folder of its target.
  std::string link = dir.Symlink(real, "link.ini");
  EXPECT_TRUE(platform::WriteProfileString("s", "k", "2", link));
  // The link must still be a link afterwards, not replaced by a regular file.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(Slurp(real), "[s]\nk=2\n");
  struct stat st;
  stat(real.c_str(), &st);
  // The write must keep the existing 0640 mode instead of applying a fresh default.
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  // With umask 022, a new file created with 0666 ends up 0644.
  mode_t old = umask(022);
  EXPECT_TRUE(platform::WriteProfileString("s", "k", "v", dir.Path("new.ini")));
  // The umask applies to the whole process, so it is restored before other tests run.
  umask(old);
  stat(dir.Path("new.ini").c_str(), &st);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

// A writer killed in the middle of a save (here by the file size limit, at a fixed point) leaves
// the old file whole and no temporary file.
TEST(IniProfileWrite, AWriterKilledMidwayLeavesNothingBehind) {
  TestDir dir;
  std::string before = "[s]\nk=1\n[big]\n";
  // About 4000 lines of roughly 50 bytes, near 200 KB, so the new copy passes the 64 KiB limit
  // long before it is complete.
  for (int i = 0; i < 4000; ++i) before += "key" + std::to_string(i) + "=" + std::string(40, 'v') + "\n";
  const std::string f = dir.File("t.ini", before);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default.
    struct rlimit limit = {64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    platform::WriteProfileString("s", "k", "2", f);  // SIGXFSZ ends the process in the copy
    // _exit skips the test framework's exit handlers in the child; this line is reached only if
    // the write returned.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // A normal exit would mean the limit never stopped the write, and the test would prove nothing.
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(Slurp(f), before);
  EXPECT_EQ(EntryNames(dir.Root()), (std::set<std::string>{"t.ini", "t.ini.lock"}));
}

// A writer killed just before its new file takes the old one's place leaves that hidden file; the
// next write of the file, which holds the file's lock, removes it.
TEST(IniProfileWrite, TheNextWriteRemovesWhatAWriterKilledWhileReplacingLeft) {
  TestDir dir;
  const std::string f = dir.File("t.ini", "[s]\nk=1\n");
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The hook runs after the new file is written and before it replaces the old one.
    platform::SetBeforeReplaceHook([] { raise(SIGKILL); });
    platform::WriteProfileString("s", "k", "2", f);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(Slurp(f), "[s]\nk=1\n");
  // Exactly one extra entry must exist: the killed writer's new file.
  EXPECT_EQ(EntryNames(dir.Root()).size(), 3u) << "t.ini, t.ini.lock and the killed writer's new file";
  EXPECT_TRUE(platform::WriteProfileString("s", "k", "3", f));
  EXPECT_EQ(Slurp(f), "[s]\nk=3\n");
  // The later write has removed the leftover file.
  EXPECT_EQ(EntryNames(dir.Root()), (std::set<std::string>{"t.ini", "t.ini.lock"}));
}

// Runs `work` in `processes` child processes at once; the exit status of each.
std::vector<int> InChildProcesses(int processes, const std::function<int(int)>& work) {
  // If fork fails, -1 is recorded as the pid, and the check below turns it into a status of -1.
  std::vector<pid_t> children;
  for (int k = 0; k < processes; ++k) {
    pid_t pid = fork();
    // The child's return value becomes its exit status, of which only the low 8 bits reach the
    // parent.
    if (pid == 0) _exit(work(k));
    children.push_back(pid);
  }
  std::vector<int> statuses;
  for (pid_t pid : children) {
    int status = 0;
    // A child that was killed by a signal, or whose wait failed, also reports -1.
    statuses.push_back(pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  }
  return statuses;
}

// Two processes that take the lock again as soon as they have let it go: each waiter gets it in
// its turn, never waiting in vain while the other takes it again and again.
TEST(UpdateLock, AWriterThatComesStraightBackDoesNotStarveAnother) {
  TestDir dir;
  const std::string f = dir.File("t.ini");
  constexpr int kCycles = 400;
  const std::vector<int> timeouts = InChildProcesses(2, [&](int) {
    int missed = 0;
    for (int i = 0; i < kCycles; ++i) {
      // Each attempt waits up to 2 seconds, far longer than the other process holds the lock for 5
      // ms, so a timeout points to starvation.
      platform::UpdateLock lock(f, std::chrono::milliseconds(2000));
      if (!lock.Held()) ++missed;
      else std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the read, change and syncs
    }
    // The count is capped so that it fits in an exit status.
    return std::min(missed, 100);
  });
  EXPECT_EQ(timeouts, (std::vector<int>{0, 0})) << "waits that ran out";
}

// Two processes that change their own sections of one file at the same time lose nothing. A write
// that could not get the lock is told so; it is counted apart from a lost one.
TEST(IniProfileWrite, WritersInTwoProcessesLoseNoUpdate) {
  TestDir dir;
  const std::string f = dir.File("t.ini", "; shared\n");
  constexpr int kWrites = 400;
  const std::string sections[] = {"first", "second"};
  // Keys run k0 to k399, one per write.
  auto key = [](int i) { return std::string("k").append(std::to_string(i)); };
  // Each writer notes the writes that failed in a file of its own.
  InChildProcesses(2, [&](int k) {
    // The children do not share memory with the parent, so each writer reports its failures
    // through a file of its own.
    std::ofstream failures(dir.Path(sections[k] + ".failed"));
    for (int i = 0; i < kWrites; ++i)
      if (!platform::WriteProfileString(sections[k], key(i), std::to_string(i), f)) failures << i << "\n";
    return 0;
  });
  for (const std::string& section : sections) {
    std::set<int> failed;
    std::ifstream in(dir.Path(section + ".failed"));
    for (int i; in >> i;) failed.insert(i);
    int lost = 0;
    // A write counts as lost only if it was not reported as failed and its value cannot be read
    // back.
    for (int i = 0; i < kWrites; ++i) lost += !failed.count(i) && Read(f, section, key(i)) != std::to_string(i);
    EXPECT_EQ(lost, 0) << section << ": writes reported done and not in the file";
    EXPECT_EQ(failed.size(), 0u) << section << ": writes that never got the lock";
  }
}

// A write whose lock another writer keeps longer than one wait waits again and is not dropped;
// only a lock kept through every wait fails it, and nothing changes.
TEST(IniProfileWrite, ALockKeptLongerThanOneWaitDelaysTheWrite) {
  TestDir dir;
  const std::string f = dir.File("t.ini", "[s]\nk=1\n");
  // The lock is held through a unique_ptr so that a thread can release it later.
  auto other = std::make_unique<platform::UpdateLock>(f);
  ASSERT_TRUE(other->Held());
  // A 50 ms wait while the lock is held must fail, and TimedOut must report why.
  EXPECT_FALSE(platform::UpdateLock(f, std::chrono::milliseconds(50)).Held());
  EXPECT_TRUE(platform::UpdateLock(f, std::chrono::milliseconds(50)).TimedOut());
  // Two waits of 50 ms both fall while the other lock is held, so the write fails and the file
  // stays as it was.
  EXPECT_FALSE(platform::WriteProfileString("s", "k", "2", f, {std::chrono::milliseconds(50), 2}));
  EXPECT_EQ(Slurp(f), "[s]\nk=1\n");

  // The lock is released after 300 ms, while the write below is still waiting.
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    other.reset();
  });
  // Thirty waits of 100 ms give up to 3 seconds, well past the 300 ms release, so the write must
  // succeed.
  EXPECT_TRUE(platform::WriteProfileString("s", "k", "2", f, {std::chrono::milliseconds(100), 30}));
  // The thread is joined before the file is checked, so the lock has been released by then.
  release.join();
  EXPECT_EQ(Slurp(f), "[s]\nk=2\n");
}

}  // namespace
