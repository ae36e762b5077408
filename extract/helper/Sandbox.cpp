#include "extract/helper/Sandbox.h"

#include <sched.h>
#include <seccomp.h>
#include <sys/resource.h>

#include <cerrno>

namespace extract::helper {

// A sanitizer's runtime reserves terabytes of shadow memory: under one the limit is left out.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

bool LimitAddressSpace(uint64_t bytes) {
  if (kSanitized) return true;
  rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
  return setrlimit(RLIMIT_AS, &limit) == 0;
}

bool EnterSandbox() {
  scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ALLOW);
  if (!filter) return false;
  const int refused[] = {
      SCMP_SYS(open),   SCMP_SYS(openat),     SCMP_SYS(openat2), SCMP_SYS(creat),
      SCMP_SYS(open_by_handle_at),            SCMP_SYS(socket),  SCMP_SYS(socketpair),
      SCMP_SYS(connect), SCMP_SYS(bind),      SCMP_SYS(listen),  SCMP_SYS(execve),
      SCMP_SYS(execveat), SCMP_SYS(fork),     SCMP_SYS(vfork),   SCMP_SYS(ptrace),
      SCMP_SYS(process_vm_writev),
  };
  bool ok = true;
  for (int call : refused) ok = ok && seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), call, 0) == 0;
  // clone makes threads and processes; only a thread (CLONE_THREAD set) is let through.
  ok = ok && seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(clone), 1,
                              SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD, 0)) == 0;
  // clone3 passes its flags in memory a filter cannot read; ENOSYS sends the C library back to
  // clone.
  ok = ok && seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0) == 0;
  ok = ok && seccomp_load(filter) == 0;
  seccomp_release(filter);
  return ok;
}

}  // namespace extract::helper
