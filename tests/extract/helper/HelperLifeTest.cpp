// The helper as the program runs it: what it holds once it reads, that it ends with the program,
// and that it works under a lower address-space limit from outside.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "CollectingSink.h"
#include "extract/helper/HelperClient.h"

using extract::Format;
using extract::ReadOutcome;
using extract::helper::HelperClient;
using Clock = std::chrono::steady_clock;

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The value after "Name:" in /proc/PID/status.
std::string StatusField(pid_t pid, const std::string& name) {
  std::string status = ReadText("/proc/" + std::to_string(pid) + "/status");
  size_t at = status.find("\n" + name + ":");
  if (at == std::string::npos) return {};
  size_t begin = status.find_first_not_of(" \t", at + name.size() + 2);
  return status.substr(begin, status.find('\n', begin) - begin);
}

std::string Link(const std::string& path) {
  char target[256];
  ssize_t n = readlink(path.c_str(), target, sizeof target);
  return n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
}

// Whether this system lets a process make new user and network namespaces (a child tries).
bool NamespacesAllowed() {
  pid_t child = fork();
  if (child == 0) _exit(unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0 ? 0 : 1);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Gone, or a zombie no one has reaped yet: either way it runs no more.
bool Ended(pid_t pid) {
  std::string stat = ReadText("/proc/" + std::to_string(pid) + "/stat");
  size_t paren = stat.rfind(')');
  return stat.empty() || (paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] == 'Z');
}

// The first child of process pid (any of its threads), once it has one.
std::optional<pid_t> ChildOf(pid_t pid) {
  std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (!dir) return std::nullopt;
  std::optional<pid_t> child;
  while (dirent* e = readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    std::string children = ReadText(tasks + "/" + e->d_name + "/children");
    if (!children.empty()) child = static_cast<pid_t>(std::stol(children));
  }
  closedir(dir);
  return child;
}

template <typename Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds bound) {
  const auto end = Clock::now() + bound;
  while (!condition()) {
    if (Clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

int OpenFixture(const std::string& path) { return open(path.c_str(), O_RDONLY | O_CLOEXEC); }

TEST(HelperLife, ReadsWithoutPrivilegesInNamespacesOfItsOwn) {
  HelperClient client(HELPER_PATH);
  CollectingSink sink;
  int fd = OpenFixture(std::string(PDF_FIXTURES) + "/two-pages.pdf");
  ASSERT_EQ(client.ReadDocument(fd, Format::Pdf, {}, sink), ReadOutcome::Read);
  close(fd);
  pid_t helper = client.HelperPid();
  EXPECT_EQ(StatusField(helper, "NoNewPrivs"), "1");
  EXPECT_EQ(StatusField(helper, "Seccomp"), "2");
  EXPECT_EQ(StatusField(helper, "CapEff"), "0000000000000000");
  EXPECT_EQ(StatusField(helper, "CapPrm"), "0000000000000000");
  if (!NamespacesAllowed()) GTEST_SKIP() << "this system refuses new namespaces";
  const std::string own = "/proc/self/ns/", its = "/proc/" + std::to_string(helper) + "/ns/";
  for (const char* ns : {"user", "net", "ipc", "mnt"}) EXPECT_NE(Link(own + ns), Link(its + ns)) << ns;
}

// Killed or ended by any signal while its helper works on a slow document, the program leaves no
// helper behind.
TEST(HelperLife, HelperEndsWithTheProgram) {
  for (int signal : {SIGKILL, SIGTERM, SIGINT}) {
    pid_t program = fork();
    if (program == 0) {
      HelperClient client(HELPER_PATH);
      CollectingSink sink;
      client.StallForTest(60000, sink);
      _exit(0);
    }
    std::optional<pid_t> helper;
    // Working: past its start-up, in the sandbox.
    bool working = WaitFor([&] { return (helper = ChildOf(program)) && StatusField(*helper, "Seccomp") == "2"; },
                           std::chrono::seconds(10));
    kill(program, signal);
    int status = 0;
    waitpid(program, &status, 0);
    ASSERT_TRUE(working) << strsignal(signal);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal);
    EXPECT_TRUE(WaitFor([&] { return Ended(*helper); }, std::chrono::seconds(1)))
        << "helper " << *helper << " outlived its program ended by " << strsignal(signal);
    if (!Ended(*helper)) kill(*helper, SIGKILL);
  }
}

// A helper whose program ended before it started (it was adopted by another process) ends at once.
TEST(HelperLife, HelperOfAnotherParentEnds) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pair[1], 3);
  std::string notParent = std::to_string(getpid() + 1);
  char* argv[] = {const_cast<char*>(HELPER_PATH), const_cast<char*>("--parent"), notParent.data(), nullptr};
  char* envp[] = {nullptr};
  pid_t helper = 0;
  ASSERT_EQ(posix_spawn(&helper, HELPER_PATH, &actions, nullptr, argv, envp), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(pair[1]);
  int status = -1;
  bool ended = WaitFor([&] { return waitpid(helper, &status, WNOHANG) == helper; }, std::chrono::seconds(5));
  if (!ended) {
    kill(helper, SIGKILL);
    waitpid(helper, &status, 0);
  }
  close(pair[0]);
  EXPECT_TRUE(ended);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// ulimit -v below the helper's own 1 GiB: it keeps the lower limit and reads within it.
TEST(HelperLife, ReadsUnderALowerAddressSpaceLimitFromOutside) {
  constexpr rlim_t kLimit = rlim_t{300000} * 1024;  // ulimit -v 300000
  pid_t program = fork();
  if (program == 0) {
    rlimit limit{kLimit, kLimit};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(10);
    HelperClient client(HELPER_PATH);
    struct Case {
      std::string path;
      Format format;
      const char* text;
    };
    const Case cases[] = {
        {std::string(PDF_FIXTURES) + "/two-pages.pdf", Format::Pdf, "Rechnung 2026"},
        {std::string(OFFICE_FIXTURES) + "/notes.docx", Format::OfficeOpenXml, "Fußnotentext über Zahlung"},
    };
    int failure = 20;
    for (const Case& c : cases) {
      CollectingSink sink;
      int fd = OpenFixture(c.path);
      if (client.ReadDocument(fd, c.format, {}, sink) != ReadOutcome::Read) _exit(failure);
      close(fd);
      if (sink.AllText().find(c.text) == std::string::npos) _exit(failure + 1);
      failure += 2;
    }
    // The helper keeps the lower limit rather than raising its own.
    std::string limits = ReadText("/proc/" + std::to_string(client.HelperPid()) + "/limits");
    if (limits.find(std::to_string(kLimit)) == std::string::npos) _exit(30);
    _exit(0);
  }
  int status = 0;
  bool ended = WaitFor([&] { return waitpid(program, &status, WNOHANG) == program; }, std::chrono::seconds(30));
  if (!ended) {
    kill(program, SIGKILL);
    waitpid(program, &status, 0);
  }
  ASSERT_TRUE(ended);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

}  // namespace
