#include "extract/helper/ParentWatch.h"

#include <poll.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace extract::helper {
namespace {

struct Watch {
  pid_t parent = 0;
  int pidfd = -1;
  std::atomic<bool> running{false};
};

Watch g_watch;

void* WatchUntilParentEnds(void*) {
  g_watch.running.store(true);
  if (g_watch.pidfd >= 0) {
    // A pidfd becomes readable when its process has ended.
    pollfd ended{g_watch.pidfd, POLLIN, 0};
    while (poll(&ended, 1, -1) < 0 && errno == EINTR) {
    }
  } else {
    // Without pidfds (before Linux 5.3) the parent is gone once another process adopted the helper.
    const timespec tick{0, 100'000'000};
    while (getppid() == g_watch.parent) clock_nanosleep(CLOCK_MONOTONIC, 0, &tick, nullptr);
  }
  _exit(0);
}

}  // namespace

bool WatchParent(pid_t parent) {
  g_watch.parent = parent;
  g_watch.pidfd = static_cast<int>(syscall(SYS_pidfd_open, parent, 0));
  // Checked after opening: a parent still there now was there when the descriptor was opened, so
  // the descriptor is the parent's and not that of a process that took over its id.
  if (parent <= 0 || getppid() != parent) return false;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 64 * 1024);
  pthread_t thread;
  bool started = pthread_create(&thread, &attr, WatchUntilParentEnds, nullptr) == 0;
  pthread_attr_destroy(&attr);
  if (!started) return false;
  // The thread makes the system calls of its start (rseq, set_robust_list, the signal mask)
  // before it runs; the caller may load a filter that refuses them only once it does.
  const timespec wait{0, 1'000'000};
  while (!g_watch.running.load()) clock_nanosleep(CLOCK_MONOTONIC, 0, &wait, nullptr);
  return true;
}

}  // namespace extract::helper
