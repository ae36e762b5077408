#include "extract/helper/Sandbox.h"

#include <linux/capability.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

#include "extract/helper/Landlock.h"
#include "extract/helper/ParentWatch.h"
#include "extract/helper/SyscallFilter.h"

namespace extract::helper {
namespace {

// A sanitizer's runtime reserves terabytes of shadow memory: under one the limit is left out.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// A user namespace lets an unprivileged process make the others; where the system refuses one
// (a sysctl, a container's filter), root can still make them with its own capabilities.
void LeaveNamespaces(SandboxState& state) {
  constexpr int kOthers = CLONE_NEWNET | CLONE_NEWIPC | CLONE_NEWNS;
  if (unshare(CLONE_NEWUSER | kOthers) == 0) {
    state.userNamespace = state.namespaces = true;
    return;
  }
  state.namespaces = unshare(kOthers) == 0;
}

// Started by root, or holding every capability of a new user namespace: none is kept.
bool DropCapabilities() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
  return syscall(SYS_capset, &header, none) == 0;
}

}  // namespace

bool LimitAddressSpace(uint64_t bytes) {
  if (kSanitized) return true;
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0) return false;
  // A lower limit from outside is kept: raising it would fail, and whoever set it meant it.
  const rlim_t wanted = std::min<rlim_t>({static_cast<rlim_t>(bytes), limit.rlim_cur, limit.rlim_max});
  rlimit lowered{wanted, wanted};
  return setrlimit(RLIMIT_AS, &lowered) == 0;
}

SandboxState EnterSandbox(const SandboxOptions& options) {
  SandboxState state;
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return state;
  LeaveNamespaces(state);
  if (!DropCapabilities()) return state;
  state.landlockAbi = RestrictWithLandlock(options.landlockAbiLimit);
  if (state.landlockAbi < 0) return state;
  if (options.parent != 0 && !WatchParent(options.parent)) {
    state.parentGone = getppid() != options.parent;
    return state;
  }
  state.entered = InstallSyscallFilter(options.socket);
  return state;
}

}  // namespace extract::helper
