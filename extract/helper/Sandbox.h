#pragma once
// What the helper gives up before it reads untrusted documents.
#include <sys/types.h>

#include <cstdint>

namespace extract::helper {

// Caps the process's address space at bytes, or at the lower limit it was started under (ulimit
// -v): allocations beyond it fail instead of growing the helper. False only where the limit
// cannot be set at all.
bool LimitAddressSpace(uint64_t bytes);

struct SandboxOptions {
  // The program's socket, the only one the helper may send on and receive from.
  int socket = 3;
  // The program that started the helper: it ends when that ends (0: no watch).
  pid_t parent = 0;
  // The highest Landlock ABI to use, 0: what the kernel offers. Tests lower it to 2, the ABI of
  // Debian 12's kernel, to see that the rest holds there.
  int landlockAbiLimit = 0;
};

// What EnterSandbox could put in place besides the seccomp filter.
struct SandboxState {
  bool entered = false;    // false: the helper must not read anything
  bool parentGone = false; // the program had ended before the helper got this far
  bool namespaces = false; // new network, IPC and mount namespaces (and a user one where allowed)
  bool userNamespace = false;
  int landlockAbi = 0;     // 0: the kernel has no Landlock
};

// Enters the sandbox, in this order: no new privileges; new user, network, IPC and mount
// namespaces where the system allows them (the helper goes on without them where it does not);
// no capabilities; Landlock without any file-system right; the parent's watch; the seccomp
// allow-list (SyscallFilter.h). Call it single-threaded, after the libraries have loaded what they
// load lazily.
SandboxState EnterSandbox(const SandboxOptions& options);

}  // namespace extract::helper
