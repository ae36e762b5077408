#include "search/engine/SearchTextEncodings.h"

#include <cmath>

#include "platform/core/CodePage1252.h"
#include "support/LeadingNumber.h"
#include "support/Paths.h"

std::string ToUnicodeBytes(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char c : text) {
    // Every Windows-1252 character lies in the basic plane: one 16-bit code unit.
    char32_t cp = cp1252::ToCodePoint(static_cast<unsigned char>(c));
    out += static_cast<char>(cp & 0xFF);
    out += static_cast<char>((cp >> 8) & 0xFF);
  }
  return out;
}

std::string ParseValueList(std::string_view text, bool hexadecimal) {
  std::string list;
  list.reserve(text.size() + 2);
  list += ';';
  list += text;
  list += ';';
  std::vector<std::string> items;
  int32_t count = SplitList(list, false, items);
  std::string out;
  for (int32_t i = 1; i <= count; ++i) {
    const std::string& piece = items[static_cast<size_t>(i)];
    if (piece.empty()) continue;
    double value = hexadecimal ? HexValue(piece) : LeadingNumber(piece);
    // Range first: a huge value must not wrap into 0..255 when it is rounded.
    if (!std::isfinite(value) || value < -1.0 || value > 256.0) continue;
    long long whole = RoundHalfEven(value);
    if (whole < 0 || whole > 255) continue;
    out += static_cast<char>(static_cast<unsigned char>(whole));
  }
  return out;
}

int32_t SplitList(std::string_view text, bool trim, std::vector<std::string>& items) {
  items.assign(1, std::string());
  if (text.size() < 2) return 0;
  const char separator = text[0];
  std::string_view rest = text.substr(1);
  size_t from = 0;
  while (true) {
    size_t at = rest.find(separator, from);
    std::string_view piece = rest.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
    items.push_back(trim ? TrimSpaces(piece) : std::string(piece));
    if (at == std::string_view::npos) break;
    from = at + 1;
  }
  return static_cast<int32_t>(items.size() - 1);
}

double HexValue(std::string_view text) {
  std::string t = TrimSpaces(text);
  // Left to right, each step one place up: the same sum as digit times 16 to the power of its
  // place, without the weights of leading zeros overflowing on a long text.
  double value = 0;
  for (char ch : t) {
    unsigned char c = cp1252::ToUpper(static_cast<unsigned char>(ch));
    int digit = (c >= '0' && c <= '9') ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : 0;
    value = value * 16 + digit;
  }
  return value;
}
