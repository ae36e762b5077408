#pragma once
// How much of a long line is shown: kMostLineChars characters at most. A longer line is cut (around
// its hits where it has some, else after its head) between characters, and "…" marks each cut.
#include <cstddef>
#include <string>
#include <string_view>

#include "search/places/VisibleText.h"

namespace places {

inline constexpr size_t kMostLineChars = 1000;
inline constexpr char kEllipsis[] = "\xE2\x80\xA6";  // …

// The start of the character that bytes[i] is in (a cut there splits no character): back over UTF-8
// continuation bytes, or from a low surrogate to its high one.
size_t SnapBack(std::string_view bytes, size_t i, LineEncoding encoding);
// The end of the character that bytes[i] is in.
size_t SnapForward(std::string_view bytes, size_t i, LineEncoding encoding);

// The visible text of a line's head: at most mostChars units (bytes, or 16-bit units) cut between
// characters, and "…" after it when it was cut here or (cut) before.
std::string VisibleHead(std::string_view bytes, LineEncoding encoding, size_t mostChars, bool cut = false);

}  // namespace places
