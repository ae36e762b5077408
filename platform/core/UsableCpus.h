#pragma once
// How many processors this process may run on: its CPU affinity, which taskset, cgroups' cpusets
// and container limits narrow, rather than the number the machine has.
namespace platform {

// At least 1.
unsigned UsableCpuCount();

}  // namespace platform
