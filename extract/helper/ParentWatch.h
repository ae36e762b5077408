#pragma once
// A helper ends with the program that started it, whatever ended the program. PR_SET_PDEATHSIG
// does not serve: it fires when the starting *thread* ends, and the program starts helpers from
// worker and pane threads that come and go.
#include <sys/types.h>

namespace extract::helper {

// Starts a small thread that ends the process at once when parent (the process id the program
// passed on the command line) has ended. False when parent is not this process's parent (it ended
// before the helper got this far) or no thread could be had. The thread makes no system call but
// poll, or getppid and clock_nanosleep on a kernel without pidfds, and exit_group; it is running
// inside that call when this returns, so a seccomp filter loaded afterwards covers it.
bool WatchParent(pid_t parent);

}  // namespace extract::helper
