// The plain kernel: no vector instructions, for any processor (and the reference of the others).
#include "search/engine/FindKernel.h"

namespace findkernel {
namespace {

Outcome FindPortable(const Filter& f, const unsigned char* d, size_t n) {
  if (n < f.length) return {};
  const size_t last = n - f.length;
  size_t work = 0;
  for (size_t i = 0; i <= last; ++i) {
    if (!Fits(d[i + f.offset1], f.value1, f.mask1) || !Fits(d[i + f.offset2], f.value2, f.mask2)) continue;
    if (MatchesAt(f, d + i)) return {i, false};
    work += f.checkCost;
    if (OverBudget(work, i)) return {i + 1, true};
  }
  return {};
}

}  // namespace

FindFn PortableKernel() { return &FindPortable; }

}  // namespace findkernel
