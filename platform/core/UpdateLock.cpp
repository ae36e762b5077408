#include "platform/core/UpdateLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <thread>

#include "platform/core/PathSplit.h"

namespace platform {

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
  const auto deadline = std::chrono::steady_clock::now() + wait;
  auto pause = std::chrono::microseconds(200);
  for (;;) {
    if (flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
      m_held = true;
      return;
    }
    if (errno == ENOLCK) {
      m_held = true;  // no locks on this file system: as without the lock
      return;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) return;
    if (std::chrono::steady_clock::now() >= deadline) return;
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::microseconds(5000));
  }
}

UpdateLock::~UpdateLock() {
  if (m_fd >= 0) close(m_fd);  // closing releases the lock
}

}  // namespace platform
