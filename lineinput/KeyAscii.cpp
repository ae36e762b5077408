/*
 * Converts between code points and KeyAscii.h codes: the Windows-1252 byte comes first, then the
 * UTF-16 unit, and 0xFFFD beyond the basic plane.
 */
#include "lineinput/KeyAscii.h"

#include "platform/core/CodePage1252.h"

short KeyAsciiFromCodePoint(char32_t cp) {
  if (auto byte = cp1252::FromCodePoint(cp)) return static_cast<short>(*byte);
  if (cp <= 0xFFFF) return static_cast<short>(static_cast<uint16_t>(cp));
  return static_cast<short>(0xFFFD);
}

char32_t CodePointFromKeyAscii(short keyAscii) {
  uint16_t u = static_cast<uint16_t>(keyAscii);
  return u < 256 ? cp1252::ToCodePoint(static_cast<unsigned char>(u)) : char32_t(u);
}
