#pragma once
// How often a byte occurs in ordinary files (Western text, source code, binaries), roughly per
// million bytes: the searchers pick the rarest bytes of a needle for their filters.
#include <array>

const std::array<int, 256>& ByteFrequency();
