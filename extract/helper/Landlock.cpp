#include "extract/helper/Landlock.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace extract::helper {
namespace {

// The kernel's interface (linux/landlock.h); the system's header may predate the later ABIs.
constexpr unsigned kCreateRulesetVersion = 1u << 0;

// File-system rights: ABI 1 has bits 0 to 12 (execute, read and write files, read folders,
// remove and make every kind of entry), 2 adds refer (13), 3 truncate (14), 5 ioctl on devices (15).
constexpr uint64_t kFsAbi1 = (uint64_t{1} << 13) - 1;
constexpr uint64_t kFsRefer = uint64_t{1} << 13;
constexpr uint64_t kFsTruncate = uint64_t{1} << 14;
constexpr uint64_t kFsIoctlDev = uint64_t{1} << 15;
// ABI 4: binding and connecting TCP sockets.
constexpr uint64_t kNetBindTcp = uint64_t{1} << 0;
constexpr uint64_t kNetConnectTcp = uint64_t{1} << 1;
// ABI 6: abstract Unix sockets and signals only within the domain.
constexpr uint64_t kScopeAbstractUnixSocket = uint64_t{1} << 0;
constexpr uint64_t kScopeSignal = uint64_t{1} << 1;

// struct landlock_ruleset_attr as of ABI 6; an older kernel takes it as long as the fields it does
// not know are 0.
struct RulesetAttr {
  uint64_t handledAccessFs = 0;
  uint64_t handledAccessNet = 0;
  uint64_t scoped = 0;
};

RulesetAttr EverythingHandled(int abi) {
  RulesetAttr attr;
  attr.handledAccessFs = kFsAbi1;
  if (abi >= 2) attr.handledAccessFs |= kFsRefer;
  if (abi >= 3) attr.handledAccessFs |= kFsTruncate;
  if (abi >= 5) attr.handledAccessFs |= kFsIoctlDev;
  if (abi >= 4) attr.handledAccessNet = kNetBindTcp | kNetConnectTcp;
  if (abi >= 6) attr.scoped = kScopeAbstractUnixSocket | kScopeSignal;
  return attr;
}

}  // namespace

int LandlockAbi() {
  long abi = syscall(SYS_landlock_create_ruleset, nullptr, 0, kCreateRulesetVersion);
  return abi > 0 ? static_cast<int>(abi) : 0;
}

int RestrictWithLandlock(int abiLimit) {
  int abi = LandlockAbi();
  if (abi == 0) return 0;
  if (abiLimit > 0) abi = std::min(abi, abiLimit);
  // Where the kernel's ABI is newer than this code knows, the rights known here are handled; the
  // signal scope and no file-system right are what the helper depends on.
  const RulesetAttr attr = EverythingHandled(abi);
  const size_t size = abi >= 6 ? sizeof attr : abi >= 4 ? 2 * sizeof(uint64_t) : sizeof(uint64_t);
  long ruleset = syscall(SYS_landlock_create_ruleset, &attr, size, 0);
  if (ruleset < 0) return -1;
  bool ok = syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
  close(static_cast<int>(ruleset));
  return ok ? abi : -1;
}

}  // namespace extract::helper
