#include "extract/helper/SyscallFilter.h"

#include <fcntl.h>
#include <seccomp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace extract::helper {
namespace {

// The C library's fstat is newfstatat(fd, "", buf, AT_EMPTY_PATH), and a filter cannot read the
// path: with a path that flag still looks the path up. So newfstatat traps into this handler,
// which answers through fstat for an empty path and refuses a path.
#if defined(__x86_64__)
constexpr bool kTrapsStat = true;
long Argument(const ucontext_t* context, int n) {
  static constexpr int kRegisters[] = {REG_RDI, REG_RSI, REG_RDX, REG_R10};
  return static_cast<long>(context->uc_mcontext.gregs[kRegisters[n]]);
}
void SetResult(ucontext_t* context, long result) { context->uc_mcontext.gregs[REG_RAX] = result; }
#elif defined(__aarch64__)
constexpr bool kTrapsStat = true;
long Argument(const ucontext_t* context, int n) { return static_cast<long>(context->uc_mcontext.regs[n]); }
void SetResult(ucontext_t* context, long result) { context->uc_mcontext.regs[0] = static_cast<unsigned long>(result); }
#else
constexpr bool kTrapsStat = false;
#endif

#if defined(__x86_64__) || defined(__aarch64__)
void AnswerStat(int, siginfo_t* info, void* raw) {
  auto* context = static_cast<ucontext_t*>(raw);
  const int saved = errno;
  long result = -EPERM;
  const char* path = reinterpret_cast<const char*>(Argument(context, 1));
  if (info->si_syscall == SYS_newfstatat && (Argument(context, 3) & AT_EMPTY_PATH) && path && *path == '\0') {
    if (syscall(SYS_fstat, Argument(context, 0), Argument(context, 2)) == 0)
      result = 0;
    else
      result = -errno;
  }
  SetResult(context, result);
  errno = saved;
}
#endif

bool TrapStat(scmp_filter_ctx filter) {
#if defined(__x86_64__) || defined(__aarch64__)
  struct sigaction action {};
  action.sa_sigaction = AnswerStat;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  if (sigaction(SIGSYS, &action, nullptr) != 0) return false;
  return seccomp_rule_add(filter, SCMP_ACT_TRAP, SCMP_SYS(newfstatat), 0) == 0;
#else
  (void)filter;
  return false;
#endif
}

bool Allow(scmp_filter_ctx filter, std::initializer_list<int> calls) {
  for (int call : calls)
    if (seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 0) != 0) return false;
  return true;
}

}  // namespace

bool InstallSyscallFilter(int socket) {
  scmp_filter_ctx filter = seccomp_init(SCMP_ACT_KILL_PROCESS);
  if (!filter) return false;
  const auto socketFd = static_cast<scmp_datum_t>(socket);
  bool ok = seccomp_attr_set(filter, SCMP_FLTATR_CTL_TSYNC, 1) == 0;
  ok = ok && Allow(filter, {
                               // the handed document
                               SCMP_SYS(read), SCMP_SYS(pread64), SCMP_SYS(lseek), SCMP_SYS(fstat),
                               SCMP_SYS(close), SCMP_SYS(dup),
                               // memory
                               SCMP_SYS(brk), SCMP_SYS(munmap), SCMP_SYS(mremap), SCMP_SYS(madvise),
                               SCMP_SYS(getrandom),
                               // clocks: the processor time of the test hook Spin, time stamps
                               SCMP_SYS(clock_gettime), SCMP_SYS(clock_getres), SCMP_SYS(gettimeofday),
                               // sleeping (the test hook Stall), signals to itself (abort), the end
                               SCMP_SYS(clock_nanosleep), SCMP_SYS(rt_sigprocmask), SCMP_SYS(rt_sigreturn),
                               SCMP_SYS(restart_syscall), SCMP_SYS(getpid), SCMP_SYS(gettid),
                               SCMP_SYS(exit), SCMP_SYS(exit_group),
                               // the parent's watch
                               SCMP_SYS(poll), SCMP_SYS(ppoll), SCMP_SYS(getppid),
                           });
  // Memory, but never executable: no code of its own.
  for (int call : {SCMP_SYS(mmap), SCMP_SYS(mprotect)})
    ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 1, SCMP_A2_32(SCMP_CMP_MASKED_EQ, PROT_EXEC, 0)) == 0;
  ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(fcntl), 1, SCMP_A1_32(SCMP_CMP_EQ, F_GETFL)) == 0;
  // The program's socket only.
  for (int call : {SCMP_SYS(sendto), SCMP_SYS(recvfrom), SCMP_SYS(recvmsg)})
    ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 1, SCMP_A0_32(SCMP_CMP_EQ, socketFd)) == 0;
  // abort() signals its own thread; no other process.
  ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(tgkill), 1,
                              SCMP_A0_32(SCMP_CMP_EQ, static_cast<scmp_datum_t>(getpid()))) == 0;
  for (int call : {SCMP_SYS(open), SCMP_SYS(openat)})
    ok = ok && seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), call, 0) == 0;
  if (kTrapsStat) {
    ok = ok && TrapStat(filter);
  } else {
    // Where the trap cannot answer, newfstatat with AT_EMPTY_PATH; a path still gets looked up.
    ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(newfstatat), 1,
                                SCMP_A3_32(SCMP_CMP_MASKED_EQ, AT_EMPTY_PATH, AT_EMPTY_PATH)) == 0;
  }
  ok = ok && seccomp_load(filter) == 0;
  seccomp_release(filter);
  return ok;
}

}  // namespace extract::helper
