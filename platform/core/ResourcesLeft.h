#pragma once
// What this process may still take of the system's resources under its limits (ulimit -n, -v),
// so that a search can keep fewer descriptors or start fewer threads where few are to be had,
// instead of failing half-way.
#include <cstdint>
#include <optional>

namespace platform {

// Descriptors the process may still open: its limit less those open now. None where the limit is
// so high that counting is pointless.
std::optional<uint64_t> DescriptorsLeft();

// Bytes of address space the process may still map: its address-space limit less what it maps
// now. None without a limit.
std::optional<uint64_t> AddressSpaceLeft();

// The address space a new thread reserves for its stack (the default of new threads).
uint64_t ThreadStackReservation();

// The address space the allocator reserves for a thread that allocates (an arena of its own).
uint64_t ThreadArenaReservation();

// From now on threads share the allocator's arenas: under an address-space limit an arena for
// every thread would take the room the search needs. ThreadArenaReservation is 0 after it.
void ShareAllocatorArenas();

}  // namespace platform
