#pragma once
// Runs the built dateisuche-cli (DATEISUCHE_CLI) with arguments, without a shell, and collects its
// standard output, standard error and exit status; or starts it with a pipe as its standard output
// that the test reads and closes itself.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace clitest {

// The program's cache folder ($XDG_CACHE_HOME, where its index lives): a temporary folder of this
// test process, removed when it ends, so that no test writes into the user's cache. A test may set
// its own.
inline std::string& CacheHome() {
  struct Made {
    std::string path;
    Made() {
      char name[] = "/tmp/dateisuche-cli-test.XXXXXX";
      if (mkdtemp(name)) path = name;
    }
    ~Made() {
      std::error_code ignored;
      if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
  };
  static Made made;
  static std::string home = made.path;
  return home;
}

// The test's environment with XDG_CACHE_HOME set to CacheHome().
inline std::vector<std::string> ProgramEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "XDG_CACHE_HOME=", 15) != 0) env.emplace_back(*e);
  env.push_back("XDG_CACHE_HOME=" + CacheHome());
  return env;
}

struct Result {
  int status = -1;  // the exit status; -1 when the program was killed by a signal
  std::string out, err;
};

// A started program: its id and the read ends of its standard output and error (-1 once closed).
struct Started {
  pid_t pid = -1;
  int out = -1, err = -1;
};

// How the program finds SIGPIPE: as the caller has it by default, or ignored (as some callers
// leave it for their children).
enum class SigPipe { Default, Ignored };

// Starts the program. outFd >= 0: that descriptor is its standard output instead of a new pipe.
// ulimit: options of the shell's ulimit (for example "-n 16") that the program runs under.
inline Started StartProgram(const std::vector<std::string>& args, SigPipe sigpipe = SigPipe::Default,
                            int outFd = -1, const std::string& ulimit = std::string()) {
  Started s;
  int out[2] = {-1, -1}, err[2];
  if ((outFd < 0 && pipe(out) != 0) || pipe(err) != 0) return s;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outFd >= 0 ? outFd : out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  if (outFd < 0) posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  // Nothing else of the test's: the program starts with the descriptors a shell would give it.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  // An ignored signal stays ignored in the new program; a default one is set explicitly.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  struct sigaction ignore = {}, old = {};
  ignore.sa_handler = SIG_IGN;
  if (sigpipe == SigPipe::Default) {
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  } else {
    sigaction(SIGPIPE, &ignore, &old);
  }
  std::vector<std::string> all = {DATEISUCHE_CLI};
  if (!ulimit.empty()) all = {"/bin/sh", "-c", "ulimit " + ulimit + " && exec \"$0\" \"$@\"", DATEISUCHE_CLI};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = ProgramEnvironment();
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  int spawned = posix_spawn(&s.pid, all[0].c_str(), &actions, &attr, argv.data(), envp.data());
  if (sigpipe == SigPipe::Ignored) sigaction(SIGPIPE, &old, nullptr);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (outFd < 0) close(out[1]);
  close(err[1]);
  if (spawned != 0) {
    if (outFd < 0) close(out[0]);
    close(err[0]);
    s.pid = -1;
    return s;
  }
  s.out = outFd < 0 ? out[0] : -1;
  s.err = err[0];
  return s;
}

// Reads what is left of both outputs until the program closes them, then waits for its end.
inline Result FinishProgram(Started& s) {
  Result r;
  if (s.pid < 0) return r;
  pollfd fds[2] = {{s.out, POLLIN, 0}, {s.err, POLLIN, 0}};
  std::string* sinks[2] = {&r.out, &r.err};
  int open = (s.out >= 0) + (s.err >= 0);
  char buf[65536];
  while (open > 0 && poll(fds, 2, -1) > 0) {
    for (int k = 0; k < 2; ++k) {
      if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP))) continue;
      ssize_t n = read(fds[k].fd, buf, sizeof buf);
      if (n > 0) {
        sinks[k]->append(buf, static_cast<size_t>(n));
      } else {
        close(fds[k].fd);
        fds[k].fd = -1;
        --open;
      }
    }
  }
  s.out = s.err = -1;
  int status = 0;
  waitpid(s.pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Runs the program with the arguments (no shell), collecting both outputs.
inline Result RunProgram(const std::vector<std::string>& args) {
  Started s = StartProgram(args);
  return FinishProgram(s);
}

// The same under resource limits (the shell's ulimit options, such as "-n 16" or "-v 120000").
inline Result RunProgramLimited(const std::string& ulimit, const std::vector<std::string>& args) {
  Started s = StartProgram(args, SigPipe::Default, -1, ulimit);
  return FinishProgram(s);
}

}  // namespace clitest
