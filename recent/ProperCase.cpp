/*
 * Walks the text one unit at a time and upper-cases a unit only when it starts the text or
 * directly follows a separator, copying every other unit unchanged. A unit judged a raw byte is
 * never upper-cased and counts as a separator only when it is the byte of §.
 */
#include "recent/ProperCase.h"

#include "platform/core/NameCase.h"

namespace {

// A unit that is a byte of no UTF-8 character.
bool IsRawByte(char32_t unit, size_t start, size_t next) { return unit >= 0xDC00 && unit <= 0xDCFF && next == start + 1; }

bool IsSeparator(char32_t unit, bool raw) {
  if (raw) return unit == 0xDC00 + 0xA7;  // § as a Windows-1252 byte
  switch (unit) {
    case '_': case '-': case ' ': case '/': case '{': case '(': case '[': case '+': case ':': case '&':
    case 0xA7: case '=': case ';': case '<': case '>': case '|': case '~': case '#': case '\\': case '"':
    case '\r': case '\n':
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string ProperCase(std::string_view text, bool lowerFirst) {
  // Braced text is returned before any lower-casing, so lowerFirst does not touch it either.
  if (!text.empty() && text.front() == '{' && text.back() == '}') return std::string(text);
  std::string s = lowerFirst ? namecase::Lower(text) : std::string(text);
  std::string out;
  out.reserve(s.size());
  bool capital = true;
  size_t i = 0;
  while (i < s.size()) {
    size_t start = i;
    char32_t u = namecase::NextUnit(s, i);
    // A unit counts as raw only when it lies in the range 0xDC00..0xDCFF and was read from exactly
    // one byte.
    bool raw = IsRawByte(u, start, i);
    std::string_view unit = std::string_view(s).substr(start, i - start);
    if (capital && !raw)
      out += namecase::Upper(unit);
    else
      out.append(unit);
    // capital is set again after every unit, so only the unit right after a separator is
    // capitalised: "a-b c" becomes "A-B C".
    capital = IsSeparator(u, raw);
  }
  return out;
}
