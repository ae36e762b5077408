// dateisuche-cli as a program: output, exit status and messages.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

#include "tests/cli/RunProgram.h"
#include "tests/common/TestDir.h"

namespace {

using clitest::FinishProgram;
using clitest::Result;
using clitest::RunProgram;
using clitest::SigPipe;
using clitest::Started;
using clitest::StartProgram;

std::multiset<std::string> Lines(const std::string& text) {
  std::multiset<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.insert(line);
  return lines;
}

// The records of -0 output: each ends with NUL (an unterminated rest would be a record too).
std::multiset<std::string> NulRecords(const std::string& text) {
  std::multiset<std::string> records;
  size_t start = 0;
  for (size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
    records.insert(text.substr(start, end - start));
  if (start < text.size()) records.insert(text.substr(start));
  return records;
}

// Counts how often the given folders were opened (read), through inotify.
class FolderOpens {
 public:
  explicit FolderOpens(const std::vector<std::string>& folders)
      : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    for (const auto& f : folders) inotify_add_watch(m_fd, f.c_str(), IN_OPEN | IN_ONLYDIR);
  }
  ~FolderOpens() { close(m_fd); }
  bool Ok() const { return m_fd >= 0; }
  // The opens since the last call.
  int Take() {
    int opens = 0;
    alignas(inotify_event) char buf[65536];
    for (ssize_t n; (n = read(m_fd, buf, sizeof buf)) > 0;) {
      for (char* p = buf; p < buf + n;) {
        auto* e = reinterpret_cast<inotify_event*>(p);
        if ((e->mask & IN_OPEN) && e->len == 0) ++opens;  // the watched folder itself
        p += sizeof(inotify_event) + e->len;
      }
    }
    return opens;
  }

 private:
  int m_fd;
};

// Whether the program has ended; it stays unreaped, so that its accounting can still be read.
bool HasEnded(pid_t pid) {
  siginfo_t info = {};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// Asks `done` every few milliseconds for up to a minute; false when it never said yes.
bool WaitUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

class CliProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.File("a.txt", "a");
    dir.File("b.md", "b");
    dir.File(".h.txt", "h");
    dir.File("sub/c.TXT", "c");
    dir.File("sub/deeper/d.txt", "d");
  }
  std::string R(const std::string& rel) const { return dir.Root() + "/" + rel; }
  TestDir dir;
};

TEST_F(CliProgram, PrintsEveryEntryOnce) {
  Result r = RunProgram({dir.Root()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Lines(r.out), (std::multiset<std::string>{R("a.txt"), R("b.md"), R(".h.txt"), R("sub/"),
                                                      R("sub/c.TXT"), R("sub/deeper/"),
                                                      R("sub/deeper/d.txt")}));
  ASSERT_FALSE(r.out.empty());
  EXPECT_EQ(r.out.back(), '\n');
}

TEST_F(CliProgram, Options) {
  struct Case {
    std::vector<std::string> args;
    std::multiset<std::string> lines;
  };
  const Case cases[] = {
      {{"-n", "*.txt", dir.Root()},
       {R("a.txt"), R(".h.txt"), R("sub/c.TXT"), R("sub/deeper/d.txt")}},
      {{"--name=*.md;sub", "--no-subfolders", dir.Root()}, {R("b.md"), R("sub/")}},
      {{"-a", "RSA", "-n", "*.txt", dir.Root()}, {R("a.txt"), R("sub/c.TXT"), R("sub/deeper/d.txt")}},
      {{"-n", "*.txt", dir.Root() + "/sub/"}, {R("sub/c.TXT"), R("sub/deeper/d.txt")}},
  };
  for (const Case& c : cases) {
    Result r = RunProgram(c.args);
    EXPECT_EQ(r.status, 0) << c.args[0];
    EXPECT_EQ(Lines(r.out), c.lines) << c.args[0];
  }
}

TEST_F(CliProgram, LimitStopsAfterNEntries) {
  Result r = RunProgram({"--limit", "2", dir.Root()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(Lines(r.out).size(), 2u);
  r = RunProgram({"--limit", "0", dir.Root()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
}

TEST_F(CliProgram, NothingFoundIsStatusOne) {
  Result r = RunProgram({"-n", "*.none", dir.Root()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  r = RunProgram({dir.Path("missing")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
}

TEST_F(CliProgram, UsageErrorsAreStatusTwoWithOneLine) {
  const std::vector<std::vector<std::string>> bad = {
      {}, {"--bogus", dir.Root()}, {"-a", "Q", dir.Root()}, {"--limit", "x", dir.Root()},
      {dir.Root(), dir.Root()}, {"-n"}, {"-j", "0", dir.Root()}, {"-j", "257", dir.Root()},
      {"--threads", "x", dir.Root()}, {"--threads=", dir.Root()}};
  for (const auto& args : bad) {
    Result r = RunProgram(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  Result help = RunProgram({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--load-list FILE"), std::string::npos);
  EXPECT_NE(help.out.find("-j, --threads N"), std::string::npos);
}

TEST_F(CliProgram, NamesAreWrittenByteForByte) {
  dir.File("odd/\xff\xfe name\\x.txt");
  Result r = RunProgram({"-n", "*.txt", dir.Path("odd")});
  EXPECT_EQ(r.out, R("odd/\xff\xfe name\\x.txt") + "\n");
}

TEST_F(CliProgram, SavedListLoadsBack) {
  std::string list = dir.Path("found.adfl");
  Result saved = RunProgram({"-n", "*.txt", "--save-list", list, dir.Root()});
  EXPECT_EQ(saved.status, 0);
  Result loaded = RunProgram({"--load-list", list});
  EXPECT_EQ(loaded.status, 0);
  // The files found, sorted by their upper-case forms.
  std::vector<std::string> expected = {R(".h.txt"), R("a.txt"), R("sub/c.TXT"), R("sub/deeper/d.txt")};
  std::string text;
  for (const auto& e : expected) text += e + "\n";
  EXPECT_EQ(loaded.out, text);

  // With --limit only the printed files are saved; folders never are.
  RunProgram({"--limit", "3", "--save-list", list, dir.Root()});
  Result few = RunProgram({"--load-list", list});
  EXPECT_LE(Lines(few.out).size(), 3u);
  for (const auto& l : Lines(few.out)) EXPECT_NE(l.back(), '/');
}

TEST_F(CliProgram, UnreadableListsAreStatusTwo) {
  dir.File("bad.adfl", "ADFL garbage that is not a list");
  dir.File("text.adfl", "hello");
  dir.Fifo("pipe.adfl");
  for (const std::string& f : {dir.Path("bad.adfl"), dir.Path("text.adfl"), dir.Path("pipe.adfl"),
                               dir.Path("none.adfl")}) {
    Result r = RunProgram({"--load-list", f});
    EXPECT_EQ(r.status, 2) << f;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  // An empty but valid list prints nothing: status 1.
  std::string empty = dir.Path("empty.adfl");
  RunProgram({"-n", "*.none", "--save-list", empty, dir.Root()});
  EXPECT_EQ(RunProgram({"--load-list", empty}).status, 1);
  // A list that cannot be written is an error too.
  Result r = RunProgram({"--save-list", dir.Path("nosuch/l.adfl"), dir.Root()});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
}

// A folder named "x\n" holding etc/shadow: with -0 no path can be read as another one.
TEST_F(CliProgram, NulEndsEachPathAndRecord) {
  dir.File("x\n/etc/shadow", "s");
  const std::string x = R("x\n");
  Result r = RunProgram({"-0", x});
  EXPECT_EQ(r.status, 0);
  ASSERT_FALSE(r.out.empty());
  EXPECT_EQ(r.out.back(), '\0');
  EXPECT_EQ(NulRecords(r.out), (std::multiset<std::string>{x + "/etc/", x + "/etc/shadow"}));

  r = RunProgram({"--long", "--null", x});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.find('\n'), std::string::npos);
  ASSERT_EQ(NulRecords(r.out).size(), 2u);
  for (const auto& record : NulRecords(r.out))
    EXPECT_EQ(std::count(record.begin(), record.end(), '\t'), 5) << record;

  const std::string list = dir.Path("found.adfl");
  ASSERT_EQ(RunProgram({"--save-list", list, "-n", "shadow", x}).status, 0);
  r = RunProgram({"--load-list", list, "-0"});
  EXPECT_EQ(r.out, x + "/etc/shadow" + std::string(1, '\0'));
  r = RunProgram({"--load-list", list, "-0", "-l"});
  ASSERT_EQ(NulRecords(r.out).size(), 1u);
  EXPECT_EQ(r.out.find('\n'), std::string::npos);
  EXPECT_EQ(r.out.back(), '\0');  // the one record is whole
  EXPECT_EQ(r.out.rfind(x.substr(0, x.size() - 1) + "?/etc/shadow\t", 0), 0u) << r.out;
}

// Repeated and trailing separators name the same folder: the same paths, the same base folder.
TEST_F(CliProgram, FolderWithRepeatedSeparators) {
  const Result plain = RunProgram({dir.Root()});
  for (const std::string& folder : {dir.Root() + "/", dir.Root() + "//", "/" + dir.Root() + "///"}) {
    Result r = RunProgram({folder});
    EXPECT_EQ(r.status, 0) << folder;
    EXPECT_EQ(r.out, plain.out) << folder;
  }
  std::string inner = dir.Root() + "//sub//deeper//";
  EXPECT_EQ(RunProgram({inner}).out, RunProgram({R("sub/deeper")}).out);

  const std::string list = dir.Path("l.adfl");
  ASSERT_EQ(RunProgram({"--save-list", list, "-n", "d.txt", inner}).status, 0);
  EXPECT_EQ(RunProgram({"--load-list", list}).out, R("sub/deeper/d.txt") + "\n");
}

// A reader that goes away ends the run at once with status 2 and no message, whether the program
// found SIGPIPE ignored or not: no further folder is read, before the first line or in the middle.
TEST_F(CliProgram, ReaderThatWentAwayEndsTheRun) {
  // Long names, so that the output fills the program's buffer well before the walk is done.
  std::vector<std::string> folders;
  const std::string longName(200, 'n');
  for (int d = 0; d < 40; ++d) {
    std::string folder = "w/d" + std::to_string(d);
    folders.push_back(dir.Folder(folder));
    for (int f = 0; f < 200; ++f) dir.File(folder + "/" + longName + std::to_string(f));
  }
  for (SigPipe sigpipe : {SigPipe::Default, SigPipe::Ignored}) {
    SCOPED_TRACE(sigpipe == SigPipe::Default ? "SIGPIPE default" : "SIGPIPE ignored");
    // Gone before the program starts.
    {
      FolderOpens opens(folders);
      ASSERT_TRUE(opens.Ok());
      int p[2];
      ASSERT_EQ(pipe(p), 0);
      close(p[0]);
      Started s = StartProgram({dir.Path("w")}, sigpipe, p[1]);
      close(p[1]);
      Result r = FinishProgram(s);
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(opens.Take(), 0);
    }
    // Gone in the middle: the program is held in its first write while the reader closes.
    {
      FolderOpens opens(folders);
      Started s = StartProgram({dir.Path("w")}, sigpipe);
      char buf[4096];
      ASSERT_GT(read(s.out, buf, sizeof buf), 0);
      const int before = opens.Take();
      EXPECT_GT(before, 0);
      EXPECT_LT(before, static_cast<int>(folders.size()));  // the walk is not done yet
      close(s.out);
      s.out = -1;
      Result r = FinishProgram(s);
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(opens.Take(), 0);
    }
  }
}

TEST_F(CliProgram, ReaderThatWentAwayEndsTheTestOfALargeFile) {
  // 64 GiB without the text: read to its end, the run would go on for a minute and more.
  const std::string big = dir.SparseFile("big/huge.bin", 64LL << 30);
  const int watch = inotify_init1(IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, big.c_str(), IN_ACCESS), 0);
  Started s = StartProgram({"-t", "nirgends", "-n", "*.bin", dir.Path("big")}, SigPipe::Ignored);
  ASSERT_GT(s.pid, 0);
  // A program that never reads the file, or never ends, fails the test instead of holding it up.
  auto giveUp = [&](const char* why) {
    kill(s.pid, SIGKILL);
    FinishProgram(s);
    return why;
  };
  pollfd access = {watch, POLLIN, 0};
  bool accessed = false;
  WaitUntil([&] { return (accessed = poll(&access, 1, 0) > 0) || HasEnded(s.pid); });
  close(watch);
  if (!accessed)
    FAIL() << giveUp(HasEnded(s.pid) ? "the program ended without reading huge.bin"
                                     : "the program did not read huge.bin within a minute");
  close(s.out);
  s.out = -1;
  if (!WaitUntil([&] { return HasEnded(s.pid); })) FAIL() << giveUp("the program went on after its reader went away");
  // What the program read in all, taken from its accounting now that it has ended (still unreaped).
  std::ifstream io("/proc/" + std::to_string(s.pid) + "/io");
  long long readBytes = -1;
  for (std::string key; io >> key;) {
    long long value = 0;
    io >> value;
    if (key == "rchar:") readBytes = value;
  }
  Result r = FinishProgram(s);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  // The test gave up at its next piece: a few chunks, not the file's 64 GiB.
  EXPECT_GE(readBytes, 0);
  EXPECT_LT(readBytes, 1LL << 30);
}

}  // namespace

namespace {

// A chain of folders deeper than the walk keeps open, with four files on every level, one of them
// holding "Rechnung".
std::string DeepChain(const TestDir& dir, int levels) {
  std::string rel = "tief";
  for (int i = 0; i < levels; ++i) {
    rel += "/d";
    dir.File(rel + "/r.txt", "eine Rechnung");
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) dir.File(rel + "/" + name, "x");
  }
  return dir.Path("tief");
}

// Under few descriptors or little address space the program still lists everything (the walk
// keeps fewer folders open, fewer threads check the files); where it cannot go on, it ends with
// status 2 and says where, after what it printed: never a silent partial result, never an abort.
TEST(CliResources, LimitsGiveTheWholeListingOrSayWhereTheyStopped) {
  TestDir dir;
  const int levels = 60;
  const std::string deep = DeepChain(dir, levels);
  const size_t entries = static_cast<size_t>(levels) * 5, hits = static_cast<size_t>(levels);
  const std::string stopped = "dateisuche-cli: out of file descriptors or memory: the search stopped at ";
  const struct {
    const char* what;
    std::string ulimit;
    std::vector<std::string> args;
    int status;
    size_t lines;  // printed lines, when the status is 0
  } cases[] = {
      {"walk, 16 descriptors", "-n 16", {deep}, 0, entries},
      {"walk, 8 descriptors", "-n 8", {deep}, 0, entries},
      {"text on 8 threads, 16 descriptors", "-n 16", {"-j", "8", "-t", "rechnung", deep}, 0, hits},
      {"text on the walk's thread, 9 descriptors", "-n 9", {"-j", "1", "-t", "rechnung", deep}, 0, hits},
#if !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__)
      // The sanitizers' runtimes need descriptors of their own (a pipe for every memory check)
      // and reserve terabytes of address space: these limits would measure them, not the program.
      {"walk, 4 descriptors", "-n 4", {deep}, 2, 0},
      {"text, 6 descriptors", "-n 6", {"-j", "1", "-t", "rechnung", deep}, 2, 0},
      {"text on 8 threads, 120 MB of address space", "-v 120000", {"-j", "8", "-t", "rechnung", deep}, 0, hits},
#endif
  };
  for (const auto& c : cases) {
    const Result r = clitest::RunProgramLimited(c.ulimit, c.args);
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.err;
    if (c.status == 0) {
      EXPECT_EQ(Lines(r.out).size(), c.lines) << c.what;
      EXPECT_EQ(r.err, "") << c.what;
    } else {
      EXPECT_EQ(r.err.rfind(stopped, 0), 0u) << c.what << ": " << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.what << ": one line";
    }
  }
}

}  // namespace
