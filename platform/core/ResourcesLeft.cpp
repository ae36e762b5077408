#include "platform/core/ResourcesLeft.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <malloc.h>

#include <atomic>
#include <cstdio>

namespace platform {

namespace {
// Above this many allowed descriptors a search never runs short of them.
constexpr uint64_t kPlentyOfDescriptors = 4096;
}  // namespace

std::optional<uint64_t> DescriptorsLeft() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
      limit.rlim_cur > kPlentyOfDescriptors)
    return std::nullopt;
  // Every open descriptor is below the limit: ask each number (no descriptor is needed for that,
  // where listing /proc/self/fd would take one).
  uint64_t open = 0;
  for (rlim_t fd = 0; fd < limit.rlim_cur; ++fd)
    if (fcntl(static_cast<int>(fd), F_GETFD) != -1) ++open;
  return limit.rlim_cur > open ? limit.rlim_cur - open : 0;
}

std::optional<uint64_t> AddressSpaceLeft() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
  // The first number of statm is the mapped size in pages.
  uint64_t pages = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "re")) {
    unsigned long long size = 0;
    if (std::fscanf(f, "%llu", &size) == 1) pages = size;
    std::fclose(f);
  }
  const uint64_t used = pages * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
  return limit.rlim_cur > used ? limit.rlim_cur - used : 0;
}

uint64_t ThreadStackReservation() {
  // New threads take RLIMIT_STACK as their stack size, 2 MiB where it is unlimited.
  rlimit limit{};
  if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 2u << 20;
  return limit.rlim_cur;
}

namespace {
std::atomic<bool> g_arenasShared{false};
}  // namespace

uint64_t ThreadArenaReservation() {
  // glibc maps 64 MiB for each arena on 64-bit systems.
  return g_arenasShared.load() ? 0 : uint64_t{64} << 20;
}

void ShareAllocatorArenas() {
  if (g_arenasShared.exchange(true)) return;
  mallopt(M_ARENA_MAX, 1);
}

}  // namespace platform
