/*
 * Builds the text of JSON output. The string escaper copies runs of plain bytes with one append
 * and escapes only the quote, the backslash, control bytes and DEL. The UTF-8 check relies on how
 * namecase::NextUnit reports bytes that start no character. Padded base64 carries bytes that are
 * not UTF-8.
 */
#include "cli/JsonText.h"

#include <cstdint>

#include "platform/core/NameCase.h"

void AppendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  size_t plain = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Bytes 0x80 and above pass through unchanged, so multi-byte UTF-8 is copied as it stands.
    if (c >= 0x20 && c != '"' && c != '\\' && c != 0x7F) continue;
    out.append(text.substr(plain, i - plain));
    plain = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default:
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
  }
  out.append(text.substr(plain));
  out += '"';
}

bool IsUtf8(std::string_view bytes) {
  // NextUnit gives a byte that starts no character as 0xDC00 + byte, never a real character.
  for (size_t i = 0; i < bytes.size();)
    if (const char32_t cp = namecase::NextUnit(bytes, i); cp >= 0xDC80 && cp <= 0xDCFF) return false;
  return true;
}

std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Each started group of three bytes gives four digits; for example, 4 bytes need (4+2)/3*4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 2]);
    out += kDigits[v >> 18 & 63];
    out += kDigits[v >> 12 & 63];
    // A missing second or third byte gives '='. For example, "M" (0x4D) has v>>18 = 19 ('T') and
    // v>>12&63 = 16 ('Q'), so it encodes as "TQ==".
    out += i + 1 < bytes.size() ? kDigits[v >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[v & 63] : '=';
  }
  return out;
}
