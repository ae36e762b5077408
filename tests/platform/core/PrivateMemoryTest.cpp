#include "platform/core/PrivateMemory.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "AsOtherUser.h"

namespace {

const char g_secret[] = "Suchtext des Benutzers";

// Whether a sibling process of the same user (no capabilities) reads the program's memory: the
// program (a child that made itself private or not) waits while the sibling tries.
bool SiblingReadsProgram(bool keptPrivate) {
  prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);  // taking another user's id made this process private
  int ready[2], done[2];
  if (pipe(ready) != 0 || pipe(done) != 0) return false;
  pid_t program = fork();
  if (program == 0) {
    close(done[1]);
    if (keptPrivate) platform::KeepMemoryPrivate();
    char c = 1;
    if (write(ready[1], &c, 1) != 1) _exit(1);
    // Until the check closes its end, at most 10 s.
    pollfd end{done[0], POLLIN, 0};
    poll(&end, 1, 10000);
    _exit(0);
  }
  close(done[0]);
  close(ready[1]);
  char c;
  bool started = read(ready[0], &c, 1) == 1;
  pid_t reader = fork();
  if (reader == 0) {
    char copy[sizeof g_secret] = {};
    iovec local{copy, sizeof copy};
    iovec remote{const_cast<char*>(g_secret), sizeof g_secret};
    bool read = process_vm_readv(program, &local, 1, &remote, 1, 0) == sizeof g_secret &&
                std::memcmp(copy, g_secret, sizeof g_secret) == 0;
    _exit(read ? 0 : 1);
  }
  int status = 0;
  waitpid(reader, &status, 0);
  close(done[1]);
  waitpid(program, nullptr, 0);
  close(ready[0]);
  return started && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(PrivateMemory, NoOtherProcessOfTheUserReadsTheProgram) {
  // Without it a process of the same user reads it: the check itself can tell.
  EXPECT_TRUE(asotheruser::Run([] { return SiblingReadsProgram(false); }));
  EXPECT_TRUE(asotheruser::Run([] { return !SiblingReadsProgram(true); }));
}

}  // namespace
