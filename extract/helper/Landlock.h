#pragma once
// Landlock: the kernel's own file-system (and, on newer kernels, network and signal) bounds for an
// unprivileged process. The helper takes a ruleset that grants nothing.

namespace extract::helper {

// The highest Landlock ABI the running kernel offers; 0 where it has none or it is switched off.
int LandlockAbi();

// Restricts the calling thread (and the threads it starts after this) to no file-system right
// at all, no TCP, and no signal or abstract socket outside its own domain, as far as the ABI
// reaches: every access right known up to min(kernel's ABI, abiLimit) is handled and none is
// granted. abiLimit 0 takes what the kernel offers; tests pass 2, the ABI of Debian 12's kernel.
// Needs no_new_privs. Returns the ABI applied (0: none, the kernel has no Landlock), -1 on failure.
int RestrictWithLandlock(int abiLimit);

}  // namespace extract::helper
