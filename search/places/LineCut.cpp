/*
 * Finds character boundaries near a byte index in UTF-8 or little-endian UTF-16 text, and renders
 * a line's head within a bound of units, adding an ellipsis where the line is cut.
 */
#include "search/places/LineCut.h"

#include "platform/core/Utf16.h"

namespace places {

namespace {

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

char32_t UnitAt(std::string_view bytes, size_t i) {
  return utf16::UnitAt(reinterpret_cast<const unsigned char*>(bytes.data()), i, utf16::ByteOrder::LittleEndian);
}

}  // namespace

size_t SnapBack(std::string_view bytes, size_t i, LineEncoding encoding) {
  if (encoding == LineEncoding::Utf16LE) {
    // Only a low surrogate with a unit before it and a whole unit at i moves back; any other index
    // is returned unchanged.
    if (i >= 2 && i + 1 < bytes.size() && utf16::IsLowSurrogate(UnitAt(bytes, i))) i -= 2;
    return i;
  }
  for (int step = 0; step < 3 && i > 0 && i < bytes.size() && IsContinuation(static_cast<unsigned char>(bytes[i])); ++step) --i;
  return i;
}

size_t SnapForward(std::string_view bytes, size_t i, LineEncoding encoding) {
  if (encoding == LineEncoding::Utf16LE) {
    if (i >= 2 && i + 2 <= bytes.size() && utf16::IsHighSurrogate(UnitAt(bytes, i - 2))) i += 2;
    return i;
  }
  for (int step = 0; step < 3 && i < bytes.size() && IsContinuation(static_cast<unsigned char>(bytes[i])); ++step) ++i;
  return i;
}

std::string VisibleHead(std::string_view bytes, LineEncoding encoding, size_t mostChars, bool cut) {
  const size_t most = mostChars * (encoding == LineEncoding::Utf16LE ? 2 : 1);
  size_t size = bytes.size();
  // Example: UTF-8 "ab€" (61 62 E2 82 AC) with mostChars 3: bytes[3] is a continuation byte, so
  // the cut snaps back to 2 and gives "ab…".
  if (size > most) {
    size = SnapBack(bytes, most, encoding);
    cut = true;
  }
  std::string out;
  AppendVisible(out, reinterpret_cast<const unsigned char*>(bytes.data()), size, encoding);
  if (cut) out += kEllipsis;
  return out;
}

}  // namespace places
