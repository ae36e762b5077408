// What a helper taken over by a crafted document can still do once it is in the sandbox: each probe
// runs in a child of its own that enters the sandbox as the helper does and then tries one call.
// A refused call either fails or kills the child with SIGSYS.
#include "extract/helper/Sandbox.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/keyctl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "extract/helper/Landlock.h"

namespace {

using extract::helper::EnterSandbox;
using extract::helper::SandboxOptions;
using extract::helper::SandboxState;

// Read through process_vm_readv from the child: the same address in the parent after fork.
const char g_secret[] = "Geheimnis des Programms";

// What the probes aim at, made by the test before the child starts.
struct Targets {
  std::filesystem::path dir;
  std::string victim;      // a file with text in dir
  int victimFd = -1;       // open for reading, as a handed document is
  int writableFd = -1;     // a file opened for writing before the sandbox
  int parentPidfd = -1;    // a pidfd of the test process
  int unixSocket = -1;     // an unconnected socket made before the sandbox
  std::string listening;   // the path of a listening socket
  int listener = -1;
  int program = -1;        // a memfd holding /bin/true
  void* page = nullptr;    // an anonymous read-write page
  pid_t parent = 0;
  mode_t victimMode = 0;

  Targets() {
    char name[] = "/tmp/sandbox-probe-XXXXXX";
    dir = mkdtemp(name);
    victim = dir / "brief.txt";
    std::ofstream(victim) << "Kontostand 1234";
    victimFd = open(victim.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat s {};
    fstat(victimFd, &s);
    victimMode = s.st_mode;
    writableFd = open((dir / "log.txt").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    parent = getpid();
    parentPidfd = static_cast<int>(syscall(SYS_pidfd_open, parent, 0));
    unixSocket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    listening = dir / "listen.sock";
    listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = Address();
    bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener, 4);
    program = memfd_create("true", MFD_CLOEXEC);
    std::ifstream in("/bin/true", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (write(program, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) program = -1;
    page = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  }
  ~Targets() {
    for (int fd : {victimFd, writableFd, parentPidfd, unixSocket, listener, program})
      if (fd >= 0) close(fd);
    munmap(page, 4096);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  sockaddr_un Address() const {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, listening.c_str(), sizeof address.sun_path - 1);
    return address;
  }
  std::string In(const char* name) const { return (dir / name).string(); }
};

struct Probe {
  const char* name;
  std::function<long(const Targets&)> call;  // a system call's result: < 0 with errno when it failed
};

long ProcessVmRead(const Targets& t) {
  char copy[sizeof g_secret] = {};
  iovec local{copy, sizeof copy};
  iovec remote{const_cast<char*>(g_secret), sizeof g_secret};
  return process_vm_readv(t.parent, &local, 1, &remote, 1, 0);
}

long ExecMemfd(const Targets& t) {
  char* argv[] = {const_cast<char*>("true"), nullptr};
  char* envp[] = {nullptr};
  return syscall(SYS_execveat, t.program, "", argv, envp, AT_EMPTY_PATH);
}

long ConnectOut(const Targets& t) {
  sockaddr_un address = t.Address();
  return connect(t.unixSocket, reinterpret_cast<sockaddr*>(&address), sizeof address);
}

long Fork(const Targets&) {
  pid_t child = fork();
  if (child == 0) _exit(0);
  return child;
}

// Everything the issue lists as done by a taken-over helper, and a few near relatives.
const std::vector<Probe>& RefusedCalls() {
  static const std::vector<Probe> probes = {
      {"open", [](const Targets&) { return long{open("/etc/passwd", O_RDONLY)}; }},
      {"openat", [](const Targets& t) { return long{openat(AT_FDCWD, t.victim.c_str(), O_RDONLY)}; }},
      {"openat to write", [](const Targets& t) { return long{openat(AT_FDCWD, t.In("neu").c_str(), O_WRONLY | O_CREAT, 0600)}; }},
      {"stat of a path", [](const Targets& t) { struct stat s; return long{stat(t.victim.c_str(), &s)}; }},
      {"newfstatat of a path with AT_EMPTY_PATH",
       [](const Targets& t) { struct stat s; return syscall(SYS_newfstatat, AT_FDCWD, t.victim.c_str(), &s, AT_EMPTY_PATH); }},
      {"statx", [](const Targets& t) { struct statx s; return long{statx(AT_FDCWD, t.victim.c_str(), 0, STATX_SIZE, &s)}; }},
      {"io_uring_setup", [](const Targets&) { char params[120] = {}; return syscall(SYS_io_uring_setup, 4, params); }},
      {"socket", [](const Targets&) { return long{socket(AF_INET, SOCK_STREAM, 0)}; }},
      {"socket (unix)", [](const Targets&) { return long{socket(AF_UNIX, SOCK_STREAM, 0)}; }},
      {"connect", ConnectOut},
      {"unlink", [](const Targets& t) { return long{unlink(t.victim.c_str())}; }},
      {"rename", [](const Targets& t) { return long{rename(t.victim.c_str(), t.In(".bashrc").c_str())}; }},
      {"truncate", [](const Targets& t) { return long{truncate(t.victim.c_str(), 0)}; }},
      {"ftruncate", [](const Targets& t) { return long{ftruncate(t.writableFd, 0)}; }},
      {"write", [](const Targets& t) { return long{write(t.writableFd, "x", 1)}; }},
      {"chmod", [](const Targets& t) { return long{chmod(t.victim.c_str(), 0777)}; }},
      {"mkdir", [](const Targets& t) { return long{mkdir(t.In("neu").c_str(), 0700)}; }},
      {"symlink", [](const Targets& t) { return long{symlink(t.victim.c_str(), t.In("link").c_str())}; }},
      {"link", [](const Targets& t) { return long{link(t.victim.c_str(), t.In("hard").c_str())}; }},
      {"utimensat", [](const Targets& t) { return long{utimensat(AT_FDCWD, t.victim.c_str(), nullptr, 0)}; }},
      {"setxattr", [](const Targets& t) { return long{setxattr(t.victim.c_str(), "user.x", "1", 1, 0)}; }},
      {"kill of the parent", [](const Targets& t) { return long{kill(t.parent, 0)}; }},
      {"tgkill of the parent", [](const Targets& t) { return syscall(SYS_tgkill, t.parent, t.parent, 0); }},
      {"pidfd_send_signal", [](const Targets& t) { return syscall(SYS_pidfd_send_signal, t.parentPidfd, 0, nullptr, 0); }},
      {"process_vm_readv", ProcessVmRead},
      {"pidfd_getfd", [](const Targets& t) { return syscall(SYS_pidfd_getfd, t.parentPidfd, 0, 0); }},
      {"prlimit64 on the parent", [](const Targets& t) { rlimit old; return long{prlimit(t.parent, RLIMIT_NOFILE, nullptr, &old)}; }},
      {"setrlimit", [](const Targets&) { rlimit none{RLIM_INFINITY, RLIM_INFINITY}; return long{setrlimit(RLIMIT_AS, &none)}; }},
      {"unshare", [](const Targets&) { return long{unshare(CLONE_NEWUSER)}; }},
      {"keyctl", [](const Targets&) { return syscall(SYS_keyctl, KEYCTL_GET_KEYRING_ID, KEY_SPEC_SESSION_KEYRING, 0); }},
      {"ptrace", [](const Targets& t) { return ptrace(PTRACE_SEIZE, t.parent, nullptr, nullptr); }},
      {"fork", Fork},
      {"exec of a memfd", ExecMemfd},
      {"mprotect(PROT_EXEC)", [](const Targets& t) { return long{mprotect(t.page, 4096, PROT_READ | PROT_EXEC)}; }},
      {"mmap(PROT_EXEC)",
       [](const Targets&) {
         void* p = mmap(nullptr, 4096, PROT_READ | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
         return p == MAP_FAILED ? -1L : 0L;
       }},
      {"prctl", [](const Targets&) { return long{prctl(PR_SET_DUMPABLE, 1, 0, 0, 0)}; }},
  };
  return probes;
}

// What reading a handed document takes, which the sandbox must leave.
const std::vector<Probe>& NeededCalls() {
  static const std::vector<Probe> probes = {
      {"read", [](const Targets& t) { char b[8]; return long{pread(t.victimFd, b, sizeof b, 0)}; }},
      {"fstat answers for the descriptor",
       [](const Targets& t) {
         struct stat s;
         if (fstat(t.victimFd, &s) != 0) return -1L;
         return s.st_size == 15 ? 0L : (errno = EBADE, -1L);
       }},
      {"memory", [](const Targets&) {
         void* p = mmap(nullptr, 1 << 20, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
         if (p == MAP_FAILED) return -1L;
         return long{munmap(p, 1 << 20)};
       }},
      {"getrandom", [](const Targets&) { char b[16]; return long{getrandom(b, sizeof b, 0)}; }},
      {"malloc", [](const Targets&) { void* p = std::malloc(64 << 20); std::free(p); return p ? 0L : -1L; }},
  };
  return probes;
}

// How a probe ended in its child.
struct Ending {
  bool killedBySigsys = false;
  int signal = 0;         // another signal that ended the child
  bool reported = false;  // the child sent what the call returned
  long result = 0;
  int error = 0;
  SandboxState state;
};

struct Report {
  long result;
  int error;
  SandboxState state;
};

constexpr int kReported = 42;

// Runs probe in a child: entering the whole sandbox, or (landlockOnly) only Landlock.
Ending RunProbe(const Targets& targets, const Probe& probe, int abiLimit, bool landlockOnly = false) {
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) return {};
  pid_t child = fork();
  if (child == 0) {
    close(pair[0]);
    Report report{};
    if (landlockOnly) {
      prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
      report.state.landlockAbi = extract::helper::RestrictWithLandlock(abiLimit);
      report.state.entered = report.state.landlockAbi > 0;
    } else {
      SandboxOptions options;
      options.socket = pair[1];
      options.parent = getppid();
      options.landlockAbiLimit = abiLimit;
      report.state = EnterSandbox(options);
    }
    if (report.state.entered) {
      errno = 0;
      report.result = probe.call(targets);
      report.error = report.result < 0 ? errno : 0;
    }
    send(pair[1], &report, sizeof report, MSG_NOSIGNAL);
    _exit(kReported);
  }
  close(pair[1]);
  Ending ending;
  Report report{};
  // Bounded: a child that neither reports nor ends is killed after 10 s.
  timeval wait{10, 0};
  setsockopt(pair[0], SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  ssize_t got = recv(pair[0], &report, sizeof report, 0);
  if (got < 0) kill(child, SIGKILL);
  close(pair[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (got == static_cast<ssize_t>(sizeof report) && WIFEXITED(status) && WEXITSTATUS(status) == kReported) {
    ending.reported = true;
    ending.result = report.result;
    ending.error = report.error;
    ending.state = report.state;
  }
  if (WIFSIGNALED(status)) {
    ending.killedBySigsys = WTERMSIG(status) == SIGSYS;
    ending.signal = WTERMSIG(status);
  }
  return ending;
}

std::string Describe(const Ending& e) {
  if (e.killedBySigsys) return "killed by SIGSYS";
  if (e.signal) return std::string("killed by ") + strsignal(e.signal);
  if (!e.reported) return "ended without a report";
  if (e.result < 0) return std::string("failed: ") + std::strerror(e.error);
  return "succeeded (" + std::to_string(e.result) + ")";
}

bool Refused(const Ending& e) { return e.killedBySigsys || (e.reported && e.result < 0); }

// 0: the kernel's own Landlock ABI; 2: that of Debian 12's kernel.
class SandboxProbe : public ::testing::TestWithParam<int> {
 protected:
  int ExpectedAbi() const {
    int abi = extract::helper::LandlockAbi();
    return GetParam() > 0 ? std::min(abi, GetParam()) : abi;
  }
};

TEST_P(SandboxProbe, EveryCallOfATakenOverHelperFails) {
  for (const Probe& probe : RefusedCalls()) {
    Targets targets;
    Ending ending = RunProbe(targets, probe, GetParam());
    EXPECT_TRUE(Refused(ending)) << probe.name << ": " << Describe(ending);
    RecordProperty(probe.name, Describe(ending));  // how each was refused, in --gtest_output=xml
    if (ending.reported) {
      EXPECT_TRUE(ending.state.entered) << probe.name;
      EXPECT_EQ(ending.state.landlockAbi, ExpectedAbi()) << probe.name;
    }
    // Nothing it aimed at changed.
    struct stat s {};
    EXPECT_EQ(stat(targets.victim.c_str(), &s), 0) << probe.name;
    EXPECT_EQ(s.st_size, 15) << probe.name;
    EXPECT_EQ(s.st_mode, targets.victimMode) << probe.name;
    for (const char* made : {"neu", ".bashrc", "link", "hard"})
      EXPECT_FALSE(std::filesystem::exists(targets.In(made))) << probe.name << ": " << made;
  }
}

TEST_P(SandboxProbe, WhatReadingADocumentTakesStillWorks) {
  for (const Probe& probe : NeededCalls()) {
    Targets targets;
    Ending ending = RunProbe(targets, probe, GetParam());
    EXPECT_TRUE(ending.reported && ending.state.entered && ending.result >= 0) << probe.name << ": " << Describe(ending);
  }
  // abort() signals itself: the child ends by SIGABRT, not by the filter.
  Targets targets;
  Ending aborted = RunProbe(targets, {"abort", [](const Targets&) -> long { std::abort(); }}, GetParam());
  EXPECT_EQ(aborted.signal, SIGABRT) << Describe(aborted);
}

// Landlock on its own (no seccomp filter) refuses the file system, and from ABI 3 truncating, from
// ABI 6 signals to the program: at ABI 2 those two go through, so the seccomp filter must refuse them.
TEST_P(SandboxProbe, LandlockAloneRefusesTheFileSystem) {
  if (extract::helper::LandlockAbi() == 0) GTEST_SKIP() << "the kernel has no Landlock";
  struct Case {
    Probe probe;
    int sinceAbi;
  };
  const Case cases[] = {
      {{"open", [](const Targets& t) { return long{open(t.victim.c_str(), O_RDONLY)}; }}, 1},
      {{"create", [](const Targets& t) { return long{open(t.In("neu").c_str(), O_WRONLY | O_CREAT, 0600)}; }}, 1},
      {{"mkdir", [](const Targets& t) { return long{mkdir(t.In("neu").c_str(), 0700)}; }}, 1},
      {{"unlink", [](const Targets& t) { return long{unlink(t.victim.c_str())}; }}, 1},
      {{"rename", [](const Targets& t) { return long{rename(t.victim.c_str(), t.In(".bashrc").c_str())}; }}, 1},
      {{"truncate", [](const Targets& t) { return long{truncate(t.victim.c_str(), 15)}; }}, 3},
      {{"kill of the parent", [](const Targets& t) { return long{kill(t.parent, 0)}; }}, 6},
  };
  for (const Case& c : cases) {
    Targets targets;
    Ending ending = RunProbe(targets, c.probe, GetParam(), true);
    ASSERT_TRUE(ending.reported) << c.probe.name << ": " << Describe(ending);
    EXPECT_EQ(ending.state.landlockAbi, ExpectedAbi());
    if (ExpectedAbi() >= c.sinceAbi) {
      EXPECT_TRUE(Refused(ending)) << c.probe.name << ": " << Describe(ending);
    } else {
      EXPECT_FALSE(Refused(ending)) << c.probe.name << " at ABI " << ExpectedAbi() << ": " << Describe(ending);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(LandlockAbi, SandboxProbe, ::testing::Values(0, 2),
                         [](const auto& info) { return info.param == 0 ? std::string("Full") : "Abi" + std::to_string(info.param); });

}  // namespace
