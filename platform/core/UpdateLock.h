#pragma once
// Serializes the read-modify-write cycles of one file across processes, so that two programs that
// change the same file at once both keep their change.
//
// The lock is an advisory flock on a lock file "<name>.lock" beside the file, not on the file
// itself: every write replaces the file by a new inode, so a writer that waited for the old inode
// would read a file that is no longer the current one. The lock file is never removed (a writer
// that removed it would let the next two lock two different files). A lock that cannot be had
// within the wait fails; on a file system without locks (ENOLCK) the cycle runs unlocked.
//
// The wait blocks in flock, so a waiter is woken as soon as the lock is free. A waiter that only
// looked now and then would mostly find it taken again by a writer that comes straight back, and
// could be held off for its whole wait. A timer signal of the waiting thread ends the wait.
#include <chrono>
#include <string>

namespace platform {

class UpdateLock {
 public:
  // Long enough that a writer holding the lock through its syncs on a busy disk does not reach it.
  static constexpr std::chrono::milliseconds kDefaultWait{5000};

  // Locks the cycle for `file` (a resolved path, as ResolveWriteTarget gives it).
  explicit UpdateLock(const std::string& file, std::chrono::milliseconds wait = kDefaultWait);
  ~UpdateLock();
  UpdateLock(const UpdateLock&) = delete;
  UpdateLock& operator=(const UpdateLock&) = delete;

  bool Held() const { return m_held; }
  // Not held because another writer kept the lock for the whole wait (not for a lock file that
  // cannot be opened).
  bool TimedOut() const { return m_timedOut; }
  // The lock file that belongs to a file.
  static std::string LockFileOf(const std::string& file);

 private:
  bool WaitBlocking(std::chrono::milliseconds wait);
  bool WaitPolling(std::chrono::milliseconds wait);

  int m_fd = -1;
  bool m_held = false;
  bool m_timedOut = false;
};

}  // namespace platform
