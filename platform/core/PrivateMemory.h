#pragma once
// The program's memory holds what its helpers read from documents and where the user searched.
namespace platform {

// From now on no process of the user but this one's ancestors may read or write this process's
// memory (ptrace, /proc/PID/mem, process_vm_readv) or get a core dump of it: a program the user
// runs, or a helper that a crafted document took over, cannot read it through the user's rights.
// False where the system refuses.
bool KeepMemoryPrivate();

}  // namespace platform
