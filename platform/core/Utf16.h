#pragma once
// 16-bit Unicode text (UTF-16, little- or big-endian) joined into characters: a surrogate pair is
// one character; a lone surrogate (a high one that no low one follows, a low one on its own) comes
// as its own value, which no real character has, so that each reader decides what it makes of
// it (U+FFFD in shown text, nothing in a document's text, no match in a search). A byte order
// mark is a character like any other (U+FEFF): the reader that knows where a file starts skips it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/NameCase.h"

namespace utf16 {

enum class ByteOrder : uint8_t { LittleEndian, BigEndian };

constexpr bool IsHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
constexpr bool IsSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDFFF; }
constexpr char32_t JoinSurrogates(char32_t high, char32_t low) { return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00); }

// The code unit in bytes[at] and bytes[at + 1].
inline char32_t UnitAt(const unsigned char* bytes, size_t at, ByteOrder order) {
  return order == ByteOrder::LittleEndian ? bytes[at] | static_cast<char32_t>(bytes[at + 1]) << 8
                                          : bytes[at + 1] | static_cast<char32_t>(bytes[at]) << 8;
}

namespace detail {
// The character that starts at unit k of count units (unit(k) gives one); advances k past it.
template <typename Unit>
char32_t NextChar(Unit unit, size_t count, size_t& k) {
  const char32_t u = unit(k++);
  if (IsHighSurrogate(u) && k < count) {
    const char32_t low = unit(k);
    if (IsLowSurrogate(low)) {
      ++k;
      return JoinSurrogates(u, low);
    }
  }
  return u;
}
}  // namespace detail

// The character that starts at units[i] (i < size); advances i past it.
inline char32_t NextChar(std::u16string_view units, size_t& i) {
  return detail::NextChar([units](size_t k) -> char32_t { return units[k]; }, units.size(), i);
}

// The character that starts at bytes[i] (i + 1 < size); advances i past it. An odd last byte is
// no unit: the caller stops before it.
inline char32_t NextChar(const unsigned char* bytes, size_t size, size_t& i, ByteOrder order) {
  const unsigned char* from = bytes + i;
  size_t k = 0;
  const char32_t cp = detail::NextChar([from, order](size_t u) { return UnitAt(from, 2 * u, order); }, (size - i) / 2, k);
  i += 2 * k;
  return cp;
}

// Units that come one at a time (RTF's \uN): a high surrogate waits for the unit after it.
class UnitJoiner {
 public:
  // Gives out the characters unit completes, in order: none while a high surrogate waits; a
  // waiting high surrogate that no low one follows alone, before what follows it.
  template <typename Out>
  void Take(char16_t unit, Out&& out) {
    if (m_high != 0) {
      const char16_t pair[] = {m_high, unit};
      size_t used = 0;
      m_high = 0;
      out(NextChar(std::u16string_view(pair, 2), used));
      if (used == 2) return;
    }
    if (IsHighSurrogate(unit))
      m_high = unit;
    else
      out(char32_t{unit});
  }

 private:
  char16_t m_high = 0;
};

// Appends 16-bit text as UTF-8, each character as show() gives it (a lone surrogate comes to it
// as its own value); an odd last byte comes to show() as U+FFFD.
template <typename Show>
void AppendUtf8(std::string& out, const unsigned char* bytes, size_t size, ByteOrder order, Show show) {
  size_t i = 0;
  while (i + 1 < size) namecase::AppendUtf8(out, show(NextChar(bytes, size, i, order)));
  if (i < size) namecase::AppendUtf8(out, show(char32_t{0xFFFD}));
}

}  // namespace utf16
