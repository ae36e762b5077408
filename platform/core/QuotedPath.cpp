#include "platform/core/QuotedPath.h"

namespace platform {
namespace {

// How many bytes of a control character start at `at`; 0 when none does.
size_t ControlLength(std::string_view text, size_t at) {
  // A position past the end reads as 0, so a sequence cut short at the end fails the checks below
  // and is no control character.
  const auto byte = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
  const unsigned c = byte(at);
  if (c < 0x20 || c == 0x7F) return 1;
  if (c == 0xC2 && byte(at + 1) >= 0x80 && byte(at + 1) <= 0x9F) return 2;
  if (c == 0xE2 && byte(at + 1) == 0x80 && (byte(at + 2) == 0xA8 || byte(at + 2) == 0xA9)) return 3;
  return 0;
}

void AppendEscaped(std::string& out, unsigned char c) {
  switch (c) {
    case '\a': out += "\\a"; return;
    case '\b': out += "\\b"; return;
    case '\t': out += "\\t"; return;
    case '\n': out += "\\n"; return;
    case '\v': out += "\\v"; return;
    case '\f': out += "\\f"; return;
    case '\r': out += "\\r"; return;
    default:
      out += '\\';
      // Three octal digits, the first at most 3: ESC (27) gives \033.
      out += static_cast<char>('0' + (c >> 6));
      out += static_cast<char>('0' + ((c >> 3) & 7));
      out += static_cast<char>('0' + (c & 7));
  }
}

}  // namespace

bool HasControlCharacters(std::string_view path) {
  for (size_t i = 0; i < path.size(); ++i)
    if (ControlLength(path, i) > 0) return true;
  return false;
}

std::string QuotedPath(std::string_view path) {
  if (!HasControlCharacters(path)) return std::string(path);
  std::string out = "$'";
  for (size_t i = 0; i < path.size();) {
    if (const size_t n = ControlLength(path, i)) {
      // A multi-byte control character is escaped byte by byte: U+2028 becomes \342\200\250.
      for (size_t k = 0; k < n; ++k) AppendEscaped(out, static_cast<unsigned char>(path[i + k]));
      i += n;
      continue;
    }
    if (path[i] == '\\' || path[i] == '\'') out += '\\';
    out += path[i++];
  }
  out += '\'';
  return out;
}

}  // namespace platform
