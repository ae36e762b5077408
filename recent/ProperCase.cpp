#include "recent/ProperCase.h"

#include <array>

#include "platform/core/NameCase.h"

namespace {

constexpr char32_t kCaseRange = 0x500;

// Lower case by inverting the upper-case mapping of namecase, so both stay one table.
char32_t LowerCodePoint(char32_t c) {
  static const std::array<char32_t, kCaseRange> table = [] {
    std::array<char32_t, kCaseRange> t{};
    for (char32_t i = 0; i < kCaseRange; ++i) t[i] = i;
    // Ascending, so that the later of two small letters wins (σ over the final ς); the dotless ı
    // is no lower case of İ.
    for (char32_t d = 0; d < kCaseRange; ++d) {
      char32_t u = namecase::UpperCodePoint(d);
      if (u != d && u < kCaseRange && d != 0x131) t[u] = d;
    }
    return t;
  }();
  return c < kCaseRange ? table[c] : c;
}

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

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    // Case pairs below 0x500 never leave the two-byte range; other characters are copied.
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

std::string LowerCase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    size_t start = i;
    char32_t u = namecase::NextUnit(text, i);
    char32_t l = IsRawByte(u, start, i) ? u : LowerCodePoint(u);
    if (l == u)
      out.append(text.substr(start, i - start));
    else
      AppendUtf8(out, l);
  }
  return out;
}

std::string ProperCase(std::string_view text, bool lowerFirst) {
  if (!text.empty() && text.front() == '{' && text.back() == '}') return std::string(text);
  std::string s = lowerFirst ? LowerCase(text) : std::string(text);
  std::string out;
  out.reserve(s.size());
  bool capital = true;
  size_t i = 0;
  while (i < s.size()) {
    size_t start = i;
    char32_t u = namecase::NextUnit(s, i);
    bool raw = IsRawByte(u, start, i);
    std::string_view unit = std::string_view(s).substr(start, i - start);
    if (capital && !raw)
      out += namecase::Upper(unit);
    else
      out.append(unit);
    capital = IsSeparator(u, raw);
  }
  return out;
}
