#include "search/engine/SearchTextEncodings.h"

#include <cmath>

#include "platform/core/CodePage1252.h"
#include "platform/core/NameCase.h"
#include "search/engine/TextForms.h"
#include "support/LeadingNumber.h"
#include "support/Paths.h"
#include "support/SplitText.h"

std::string ToUnicodeBytes(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char c : text)
    out += *EncodeChar(cp1252::ToCodePoint(static_cast<unsigned char>(c)), FormEncoding::Utf16LE);
  return out;
}

std::string ParseValueList(std::string_view text, bool hexadecimal) {
  std::string out;
  for (const std::string& piece : SplitText(text, ";", 0, false, true)) {
    if (piece.empty()) continue;  // slot 0
    double value = hexadecimal ? HexValue(piece) : LeadingNumber(piece);
    // Range first: a huge value must not wrap into 0..255 when it is rounded.
    if (!std::isfinite(value) || value < -1.0 || value > 256.0) continue;
    long long whole = RoundHalfEven(value);
    if (whole < 0 || whole > 255) continue;
    out += static_cast<char>(static_cast<unsigned char>(whole));
  }
  return out;
}

std::string ValueListText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    // NextUnit gives a byte that is no UTF-8 as a surrogate, which the code page never holds.
    std::optional<unsigned char> b = cp1252::FromCodePoint(namecase::NextUnit(utf8, i));
    out += b ? static_cast<char>(*b) : '?';
  }
  return out;
}

int32_t SplitList(std::string_view text, bool trim, std::vector<std::string>& items) {
  if (text.size() < 2) {
    items.assign(1, std::string());
    return 0;
  }
  items = SplitText(text.substr(1), text.substr(0, 1), 0, trim, false);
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
