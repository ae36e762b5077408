#pragma once
// Every descriptor the process may open is in use, for one scope: the limit is lowered to 256 and
// the rest taken by copies of standard input. Both are given back at the end of the scope.
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

class SpentDescriptors {
 public:
  SpentDescriptors() {
    getrlimit(RLIMIT_NOFILE, &m_before);
    rlimit few = m_before;
    few.rlim_cur = 256;
    setrlimit(RLIMIT_NOFILE, &few);
    for (int fd; (fd = dup(0)) >= 0;) m_spent.push_back(fd);
    m_allSpent = errno == EMFILE;
  }
  ~SpentDescriptors() {
    for (int fd : m_spent) close(fd);
    setrlimit(RLIMIT_NOFILE, &m_before);
  }
  SpentDescriptors(const SpentDescriptors&) = delete;
  SpentDescriptors& operator=(const SpentDescriptors&) = delete;

  // The last copy failed for want of descriptors (and not for another reason).
  bool AllSpent() const { return m_allSpent; }

 private:
  rlimit m_before{};
  std::vector<int> m_spent;
  bool m_allSpent = false;
};
