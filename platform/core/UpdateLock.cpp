#include "platform/core/UpdateLock.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <thread>

#include "platform/core/PathSplit.h"

namespace platform {

namespace {

void Interrupt(int) {}  // only there to end a blocking flock with EINTR

// A real-time signal that nothing else in the process handles, taken for the wait timers (its
// handler without SA_RESTART); 0 when there is none.
int WakeSignal() {
  static const int wake = [] {
    for (int s = SIGRTMAX; s >= SIGRTMIN; --s) {
      struct sigaction old = {};
      if (sigaction(s, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL) continue;
      struct sigaction action = {};
      action.sa_handler = Interrupt;
      sigemptyset(&action.sa_mask);
      if (sigaction(s, &action, nullptr) == 0) return s;
    }
    return 0;
  }();
  return wake;
}

timespec ToTimespec(std::chrono::nanoseconds d) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(d);
  return {static_cast<time_t>(seconds.count()), static_cast<long>((d - seconds).count())};
}

// Sends the wake signal to this thread once the wait is up, and every few milliseconds after it
// (a signal that came just before the blocking call began would otherwise be lost).
class WaitTimer {
 public:
  WaitTimer(int signal, std::chrono::milliseconds wait) {
    if (signal == 0) return;
    sigevent event = {};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = signal;
    event._sigev_un._tid = gettid();
    if (timer_create(CLOCK_MONOTONIC, &event, &m_timer) != 0) return;
    itimerspec when = {};
    when.it_value = ToTimespec(std::max<std::chrono::nanoseconds>(wait, std::chrono::nanoseconds(1)));
    when.it_interval = ToTimespec(std::chrono::milliseconds(5));
    sigset_t wake;
    sigemptyset(&wake);
    sigaddset(&wake, signal);
    m_armed = pthread_sigmask(SIG_UNBLOCK, &wake, &m_mask) == 0;
    if (m_armed && timer_settime(m_timer, 0, &when, nullptr) != 0) {
      pthread_sigmask(SIG_SETMASK, &m_mask, nullptr);
      m_armed = false;
    }
    if (!m_armed) timer_delete(m_timer);
  }
  ~WaitTimer() {
    if (!m_armed) return;
    timer_delete(m_timer);
    pthread_sigmask(SIG_SETMASK, &m_mask, nullptr);
  }
  WaitTimer(const WaitTimer&) = delete;
  WaitTimer& operator=(const WaitTimer&) = delete;

  bool Armed() const { return m_armed; }

 private:
  timer_t m_timer{};
  sigset_t m_mask{};
  bool m_armed = false;
};

}  // namespace

std::string UpdateLock::LockFileOf(const std::string& file) {
  const size_t nameStart = file.size() - AfterLastSeparator(file).size();
  // A name so long that ".lock" would not fit is cut; two such files then share one lock.
  constexpr size_t kSuffix = 5;
  size_t nameLength = std::min(file.size() - nameStart, static_cast<size_t>(NAME_MAX) - kSuffix);
  return file.substr(0, nameStart + nameLength) + ".lock";
}

UpdateLock::UpdateLock(const std::string& file, std::chrono::milliseconds wait) {
  const std::string lockFile = LockFileOf(file);
  // Never through a link, never a FIFO or device; read-only where another user's lock file is
  // readable but not writable for us.
  const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  m_fd = open(lockFile.c_str(), O_RDWR | O_CREAT | flags, 0666);
  if (m_fd < 0 && errno == EACCES) m_fd = open(lockFile.c_str(), O_RDONLY | flags);
  struct stat st;
  if (m_fd < 0 || fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) return;
  while (flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == ENOLCK) break;  // no locks on this file system: as without the lock
    if (errno != EWOULDBLOCK) return;
    m_held = WaitBlocking(wait);
    return;
  }
  m_held = true;
}

bool UpdateLock::WaitBlocking(std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  WaitTimer timer(WakeSignal(), wait);
  if (!timer.Armed()) return WaitPolling(wait);
  for (;;) {
    if (flock(m_fd, LOCK_EX) == 0 || errno == ENOLCK) return true;
    if (errno != EINTR) return false;
    if (std::chrono::steady_clock::now() >= deadline) {
      m_timedOut = true;
      return false;
    }
  }
}

// Where no timer can be had: looks again and again, with growing pauses.
bool UpdateLock::WaitPolling(std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  auto pause = std::chrono::microseconds(200);
  for (;;) {
    if (flock(m_fd, LOCK_EX | LOCK_NB) == 0 || errno == ENOLCK) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    if (std::chrono::steady_clock::now() >= deadline) {
      m_timedOut = true;
      return false;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::microseconds(5000));
  }
}

UpdateLock::~UpdateLock() {
  if (m_fd >= 0) close(m_fd);  // closing releases the lock
}

}  // namespace platform
