// Processors without vector kernels of their own use the plain one.
#include "search/engine/FindKernel.h"

namespace findkernel {

FindFn BestKernel() { return PortableKernel(); }
std::vector<FindFn> AllKernels() { return {PortableKernel()}; }

}  // namespace findkernel
