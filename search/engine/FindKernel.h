#pragma once
// The inner loop of the byte search: candidate positions are those where two filter bytes of the
// needle (at their offsets) are present, and each candidate is then checked in full. The vector
// kernels for the machine are chosen once at run time.
#include <cstddef>
#include <cstring>
#include <vector>

namespace findkernel {

constexpr size_t npos = static_cast<size_t>(-1);

struct Filter {
  const unsigned char* needle = nullptr;  // the bytes, or their upper-case form when upper is set
  size_t length = 0;                      // at least 1
  const unsigned char* upper = nullptr;   // Windows-1252 upper-case table for case-insensitive
  size_t offset1 = 0, offset2 = 0;        // offsets of the two filter bytes in the needle
  // A byte x at offset1 fits when (x | mask1) == value1; the mask holds the bits in which the two
  // cases of a letter differ (one bit for every Windows-1252 pair but ÿ/Ÿ, which lets two more
  // bytes through the filter), 0 for an exact byte.
  unsigned char value1 = 0, mask1 = 0;
  unsigned char value2 = 0, mask2 = 0;
  bool masked = false;  // mask1 or mask2 is not 0
  size_t checkCost = 0;  // work counted for a candidate that fails its full check
  // With check set, a candidate is checked by check(context, candidate) instead of the needle:
  // the filter bytes then belong to an anchor within a longer pattern.
  bool (*check)(const void* context, const unsigned char* candidate) = nullptr;
  const void* context = nullptr;
};

inline bool Fits(unsigned char x, unsigned char value, unsigned char mask) { return (x | mask) == value; }

// pos: offset of the first occurrence, or npos. gaveUp: the full checks cost too much (a needle
// whose candidates keep almost matching); nothing before pos occurs, the caller goes on from pos.
struct Outcome {
  size_t pos = npos;
  bool gaveUp = false;
};

using FindFn = Outcome (*)(const Filter& f, const unsigned char* data, size_t size);

// The fastest kernel this processor runs, and the plain one every processor runs.
FindFn BestKernel();
FindFn PortableKernel();
// Every kernel of this build that this processor runs (for tests that compare them).
std::vector<FindFn> AllKernels();

inline bool MatchesAt(const Filter& f, const unsigned char* p) {
  if (f.check) return f.check(f.context, p);
  if (!f.upper) return std::memcmp(p, f.needle, f.length) == 0;
  for (size_t i = 0; i < f.length; ++i)
    if (f.upper[p[i]] != f.needle[i]) return false;
  return true;
}

// Check work allowed up to position pos before a kernel gives up: linear in the bytes scanned.
inline bool OverBudget(size_t work, size_t pos) { return work > 16 * pos + 65536; }

}  // namespace findkernel
