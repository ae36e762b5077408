#include "search/engine/ByteFrequency.h"

const std::array<int, 256>& ByteFrequency() {
  static const std::array<int, 256> table = [] {
    std::array<int, 256> f{};
    for (int b = 0; b < 256; ++b) f[b] = b >= 0x80 ? 300 : (b < 0x20 ? 400 : 800);
    f[0xC3] = 3000;  // lead byte of the accented Latin letters in UTF-8
    // Most common first; each one about 7 % rarer than the one before.
    static const unsigned char order[] = {
        ' ', 0,   'e', 't', 'a', 'o', 'i', 'n',  's', 'r', 'h', 'l', '\n', 'd', 'c', 'u', 'm',
        'f', 'p', 'g', 'w', 'y', 0xFF, '.', ',', 'b', '"', '\r', '0', '1', '=', 'v', 'k', '\t',
        '-', '_', '/', '(', ')', '2', ';', ':', 'E', 'T', 'S',  'A', 'I', 'C', 'R', 'N', 'O',
        'D', 'L', 'P', 'M', '<', '>', 'x', '3', '4', '5', '8',  '6', '9', '7', 'F', 'B', 'H'};
    double v = 150000;
    for (unsigned char b : order) {
      f[b] = static_cast<int>(v);
      v *= 0.93;
    }
    return f;
  }();
  return table;
}
