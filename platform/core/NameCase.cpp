/*
 * Folds the letter case of UTF-8 names without ever losing a byte. NextUnit splits text into code
 * points or single undecodable bytes tagged as 0xDC00 + byte. UpperCodePoint and its table-built
 * inverse LowerCodePoint map the letters, and MapCase rewrites only the units whose case changes.
 * FoldedUnit, FoldKey and CompareNoCase share one folding rule, so keys and comparisons order
 * names alike.
 */
#include "platform/core/NameCase.h"

#include <array>

#include "platform/core/CodePage1252.h"

namespace namecase {

// Maps only the small letters of the blocks it knows; anything else comes back unchanged. In Latin
// Extended-A the capital is even in 0x100-0x137 and 0x14A-0x177 (0x101 gives 0x100), and odd in
// 0x139-0x148 and 0x179-0x17E (0x13A gives 0x139). The sign 0xF7 is skipped, and 0xFF maps to
// 0x178.
char32_t UpperCodePoint(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F) {
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return (c & 1) ? c - 1 : c;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : c - 1;
    return c;
  }
  if (c >= 0x3B1 && c <= 0x3C9) return c == 0x3C2 ? 0x3A3 : c - 32;
  if (c >= 0x430 && c <= 0x44F) return c - 32;
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  return c;
}

char32_t NextUnit(std::string_view s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    ++i;
    return c;
  }
  // The lead byte gives the count of continuation bytes, and all of them must lie inside s. C3 A9
  // decodes as (0x03 << 6) | 0x29 = 0xE9. An overlong form such as C0 80, a surrogate or a stray
  // byte falls through and consumes one byte only.
  int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  if (extra > 0 && i + static_cast<size_t>(extra) < s.size()) {
    char32_t cp = c & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra && ok; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      ok = (cc & 0xC0) == 0x80;
      cp = (cp << 6) | (cc & 0x3F);
    }
    static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    if (ok && cp >= kMin[extra] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) {
      i += 1 + extra;
      return cp;
    }
  }
  ++i;
  return 0xDC00 + c;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

char32_t LowerCodePoint(char32_t c) {
  constexpr char32_t kCaseRange = 0x500;  // every pair UpperCodePoint knows lies below
  // Built once, on first use, by inverting UpperCodePoint, so the two stay consistent: the capital
  // 0x178 lowers back to 0xFF.
  static const std::array<char32_t, kCaseRange> table = [] {
    std::array<char32_t, kCaseRange> t{};
    for (char32_t i = 0; i < kCaseRange; ++i) t[i] = i;
    // Ascending, so that the later of two small letters wins (σ over the final ς); the dotless ı
    // is no lower case of İ.
    for (char32_t d = 0; d < kCaseRange; ++d) {
      char32_t u = UpperCodePoint(d);
      if (u != d && u < kCaseRange && d != 0x131) t[u] = d;
    }
    return t;
  }();
  return c < kCaseRange ? table[c] : c;
}

namespace {
// Maps every character through `fold`; bytes that are no UTF-8 stay as they are.
template <typename Fold>
std::string MapCase(std::string_view s, Fold fold) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    size_t start = i;
    char32_t u = NextUnit(s, i);
    // A raw byte is never folded. Any unit whose case does not change is copied as its original
    // bytes, so only changed letters are re-encoded.
    bool rawByte = u >= 0xDC00 && u <= 0xDCFF && i == start + 1;
    char32_t m = rawByte ? u : fold(u);
    if (m == u)
      out.append(s.substr(start, i - start));
    else
      AppendUtf8(out, m);
  }
  return out;
}
}  // namespace

std::string Upper(std::string_view s) { return MapCase(s, UpperCodePoint); }
std::string Lower(std::string_view s) { return MapCase(s, LowerCodePoint); }

char32_t FoldedUnit(std::string_view s, size_t& i) {
  size_t start = i;
  char32_t u = NextUnit(s, i);
  if (u >= 0xDC00 && u <= 0xDCFF && i == start + 1)
    return 0xDC00 + cp1252::ToUpper(static_cast<unsigned char>(s[start]));
  return UpperCodePoint(u);
}

std::string FoldKey(std::string_view s) {
  // UTF-8 keeps the order of the values it encodes, also that of the 0xDCxx units.
  std::string key;
  key.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) AppendUtf8(key, FoldedUnit(s, i));
  return key;
}

bool EqualNoCase(std::string_view a, std::string_view b) { return CompareNoCase(a, b) == 0; }

// Both loops compare upper-case units, so they agree. The fast path stops at the first byte of
// 0x80 or more in either name, which is a unit boundary because everything before it is ASCII.
// "abc" against "ABD" returns -1 at 'C' < 'D'. When one name is a prefix of the other, the shorter
// sorts first.
int CompareNoCase(std::string_view a, std::string_view b) {
  // ASCII fast path: no decoding.
  size_t n = a.size() < b.size() ? a.size() : b.size();
  size_t k = 0;
  for (; k < n; ++k) {
    unsigned char x = static_cast<unsigned char>(a[k]), y = static_cast<unsigned char>(b[k]);
    if ((x | y) & 0x80) break;
    x = static_cast<unsigned char>(UpperCodePoint(x));
    y = static_cast<unsigned char>(UpperCodePoint(y));
    if (x != y) return x < y ? -1 : 1;
  }
  size_t i = k, j = k;
  while (i < a.size() && j < b.size()) {
    char32_t x = FoldedUnit(a, i), y = FoldedUnit(b, j);
    if (x != y) return x < y ? -1 : 1;
  }
  if (i < a.size()) return 1;
  return j < b.size() ? -1 : 0;
}

}  // namespace namecase
