/*
 * Turns raw INI texts into pieces: a NUL-separated section text into a 1-based vector of items,
 * and one line into key and value.
 */
#include "support/ini/IniSplit.h"

int32_t SplitNullList(std::string_view text, std::vector<std::string>& items) {
  items.assign(1, std::string());
  if (text.empty()) return 0;
  size_t start = 0;
  for (;;) {
    size_t nul = text.find('\0', start);
    std::string_view piece = text.substr(start, nul == std::string_view::npos ? std::string_view::npos : nul - start);
    // A trailing NUL leaves an empty last piece, which is skipped like a comment; e.g.
    // "a=1\0;x\0\0" gives the single item "a=1".
    if (!piece.empty() && piece[0] != ';') items.emplace_back(piece);
    if (nul == std::string_view::npos) break;
    start = nul + 1;
  }
  return static_cast<int32_t>(items.size() - 1);
}

std::string SplitKeyValue(std::string_view text, IniKeyValue& pair) {
  size_t eq = text.find('=');
  if (eq == std::string_view::npos) {
    pair.key.clear();
    pair.value.assign(text);
  } else {
    pair.key.assign(text.substr(0, eq));
    pair.value.assign(text.substr(eq + 1));
  }
  return pair.value;
}
