#include "platform/core/PrivateDescriptors.h"

#include <sched.h>
#include <unistd.h>

namespace platform {

bool UsePrivateDescriptorTable() {
#if defined(__SANITIZE_THREAD__)
  // ThreadSanitizer keeps one record per descriptor number for the whole process: it would take
  // one thread's descriptor for another's and report races that are none.
  return false;
#endif
  // Without close_range (before Linux 5.9) the copies could not be closed cheaply: no table then.
  // Closing the empty range tells whether it is there.
  if (close_range(~0U, ~0U, 0) != 0) return false;
  if (unshare(CLONE_FILES) != 0) return false;
  // The copies would keep the process's files (a pipe's end, a folder the walk has closed) open
  // as long as the thread lives.
  close_range(3, ~0U, 0);
  return true;
}

}  // namespace platform
