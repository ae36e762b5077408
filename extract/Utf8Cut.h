#pragma once
// Where UTF-8 text may be cut without splitting a character: the one rule of every reader and
// of the helper's frames.
#include <cstddef>
#include <string_view>

namespace extract {

// The start of the UTF-8 character holding the byte at `at` (at itself when it starts one).
inline size_t CharStart(std::string_view text, size_t at) {
  while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  return at;
}

}  // namespace extract
