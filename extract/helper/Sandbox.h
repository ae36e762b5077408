#pragma once
// What the helper gives up before it reads untrusted documents.
#include <cstdint>

namespace extract::helper {

// Caps the process's address space; allocations beyond it fail instead of growing the helper.
bool LimitAddressSpace(uint64_t bytes);

// Installs a seccomp filter under which opening files, making sockets, running programs,
// starting processes (threads stay possible) and tracing fail with EPERM. Call it after the
// libraries have loaded what they load lazily.
bool EnterSandbox();

}  // namespace extract::helper
