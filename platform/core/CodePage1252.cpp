/*
 * Converts between Windows-1252 bytes and Unicode code points, and changes letter case, through
 * two 256-entry tables that are built once on first use. The tables start as the identity, so
 * every byte without a letter partner keeps its value. kHigh is used only for bytes 0x80..0x9F;
 * every other byte already equals its code point.
 */
#include "platform/core/CodePage1252.h"

#include <array>

#include "platform/core/NameCase.h"

namespace cp1252 {
namespace {

// Code points of 0x80..0x9F; the five undefined bytes map to themselves.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Each pair() call writes both directions at once, so upper and lower always stay inverse for
// paired letters.
struct Tables {
  std::array<unsigned char, 256> upper{};
  std::array<unsigned char, 256> lower{};
  Tables() {
    for (int i = 0; i < 256; ++i) upper[i] = lower[i] = static_cast<unsigned char>(i);
    auto pair = [this](int lo, int up) {
      upper[lo] = static_cast<unsigned char>(up);
      lower[up] = static_cast<unsigned char>(lo);
    };
    // ASCII small letters sit 32 above their capitals: 'a' (0x61) becomes 'A' (0x41).
    for (int c = 'a'; c <= 'z'; ++c) pair(c, c - 32);
    // The same offset of 32 holds for accented letters: 0xE0 pairs with 0xC0, up to 0xFE with
    // 0xDE. Skipping 0xF7 also keeps 0xD7 unchanged in the lower table.
    for (int c = 0xE0; c <= 0xFE; ++c)
      if (c != 0xF7) pair(c, c - 32);  // ÷ and × are no letters
    pair(0x9A, 0x8A);  // š Š
    pair(0x9C, 0x8C);  // œ Œ
    pair(0x9E, 0x8E);  // ž Ž
    // This pair cannot use the offset: 0xFF - 32 is 0xDF, which would wrongly make ß the capital
    // of ÿ.
    pair(0xFF, 0x9F);  // ÿ Ÿ
  }
};

// A function-local static, so the tables are built on the first call and the C++ runtime makes
// that initialisation thread-safe.
const Tables& T() {
  static const Tables t;
  return t;
}

}  // namespace

unsigned char ToUpper(unsigned char c) { return T().upper[c]; }
unsigned char ToLower(unsigned char c) { return T().lower[c]; }
const unsigned char* UpperTable() { return T().upper.data(); }
const unsigned char* LowerTable() { return T().lower.data(); }

std::string Upper(std::string_view bytes) {
  std::string out(bytes);
  for (auto& ch : out) ch = static_cast<char>(ToUpper(static_cast<unsigned char>(ch)));
  return out;
}

std::string Lower(std::string_view bytes) {
  std::string out(bytes);
  for (auto& ch : out) ch = static_cast<char>(ToLower(static_cast<unsigned char>(ch)));
  return out;
}

char32_t ToCodePoint(unsigned char c) {
  if (c >= 0x80 && c < 0xA0) return kHigh[c - 0x80];
  return c;
}

std::optional<unsigned char> FromCodePoint(char32_t cp) {
  // This is a linear search of 32 entries for 0x80..0x9F and for higher code points. The five
  // undefined bytes are found because kHigh holds them as themselves.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == cp) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

std::optional<std::string> FromUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    // NextUnit moves i past the unit it reads.
    char32_t cp = namecase::NextUnit(s, i);
    // NextUnit gives a byte that is no UTF-8 as a surrogate, which no valid text holds.
    if (cp >= 0xD800 && cp <= 0xDFFF) return std::nullopt;
    auto b = FromCodePoint(cp);
    if (!b) return std::nullopt;
    out.push_back(static_cast<char>(*b));
  }
  return out;
}

std::string ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char c : bytes) namecase::AppendUtf8(out, ToCodePoint(c));
  return out;
}

}  // namespace cp1252
