#pragma once
// Runs a check without root's rights, so that tests of unreadable folders also mean something when
// the tests run as root: a root process forks a child that becomes "nobody" first.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace asotheruser {

// The check's result; false also when the child could not drop its rights.
inline bool Run(const std::function<bool()>& check) {
  if (geteuid() != 0) return check();
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    _exit(check() ? 0 : 1);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace asotheruser
