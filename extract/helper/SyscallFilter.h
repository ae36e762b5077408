#pragma once
// The seccomp allow-list under which the helper reads documents.

namespace extract::helper {

// Loads, for every thread of the process, a filter that lets through only what reading an open
// descriptor and answering on socket takes: read, pread64, lseek, fstat, close, dup,
// fcntl(F_GETFL); sendto, recvfrom and recvmsg on socket; memory without PROT_EXEC; getrandom;
// the calls of sleeping, exiting and of abort() signalling itself; poll for the parent's watch.
// open and openat fail with EPERM (a library that tries a file lazily gets an error); stat through
// newfstatat answers for a descriptor (AT_EMPTY_PATH and an empty path) and fails with EPERM for a
// path. Every other call kills the process (the program counts a "Hilfsprozess abgestürzt"; the
// kernel's audit log names the call).
bool InstallSyscallFilter(int socket);

}  // namespace extract::helper
