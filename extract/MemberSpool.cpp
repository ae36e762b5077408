/*
 * Keeps an archive member's bytes in a memfd that grows with each Append, and tracks how many
 * bytes were written.
 */
#include "extract/MemberSpool.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>

namespace extract {

// On failure m_fd is -1, which Ok reports.
MemberSpool::MemberSpool() : m_fd(memfd_create("archive-member", MFD_CLOEXEC)) {}

MemberSpool::~MemberSpool() {
  if (m_fd >= 0) close(m_fd);
}

bool MemberSpool::Append(std::string_view bytes) {
  while (!bytes.empty()) {
    // Writes at m_size, so appends never touch the descriptor's file position.
    ssize_t n = pwrite(m_fd, bytes.data(), bytes.size(), static_cast<off_t>(m_size));
    if (n < 0 && errno == EINTR) continue;
    // A short write loops on. A zero or failed write returns false, and m_size still counts the
    // bytes written before it.
    if (n <= 0) return false;
    m_size += static_cast<uint64_t>(n);
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace extract
