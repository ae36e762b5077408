#pragma once
// Serializes the read-modify-write cycles of one file across processes, so that two programs that
// change the same file at once both keep their change.
//
// The lock is an advisory flock on a lock file "<name>.lock" beside the file, not on the file
// itself: every write replaces the file by a new inode, so a writer that waited for the old inode
// would read a file that is no longer the current one. The lock file is never removed (a writer
// that removed it would let the next two lock two different files). A lock that cannot be had
// within the wait fails; on a file system without locks (ENOLCK) the cycle runs unlocked.
#include <chrono>
#include <string>

namespace platform {

class UpdateLock {
 public:
  static constexpr std::chrono::milliseconds kDefaultWait{2000};

  // Locks the cycle for `file` (a resolved path, as ResolveWriteTarget gives it).
  explicit UpdateLock(const std::string& file, std::chrono::milliseconds wait = kDefaultWait);
  ~UpdateLock();
  UpdateLock(const UpdateLock&) = delete;
  UpdateLock& operator=(const UpdateLock&) = delete;

  bool Held() const { return m_held; }
  // The lock file that belongs to a file.
  static std::string LockFileOf(const std::string& file);

 private:
  int m_fd = -1;
  bool m_held = false;
};

}  // namespace platform
