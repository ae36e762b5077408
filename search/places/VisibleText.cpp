#include "search/places/VisibleText.h"

#include <string_view>

#include "platform/core/CodePage1252.h"
#include "platform/core/NameCase.h"

namespace places {

char32_t VisibleChar(char32_t cp) {
  if (cp == '\t') return cp;
  if (cp < 0x20) return 0x2400 + cp;  // the control pictures block
  if (cp == 0x7F) return 0x2421;      // ␡
  // C1 controls (a terminal may take U+009B as the start of a sequence) and lone surrogates.
  if ((cp >= 0x80 && cp <= 0x9F) || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0xFFFD;
  return cp;
}

void AppendVisible(std::string& out, const unsigned char* data, size_t size, LineEncoding encoding) {
  if (encoding == LineEncoding::Utf16LE) {
    for (size_t i = 0; i < size;) {
      if (i + 1 >= size) {
        namecase::AppendUtf8(out, 0xFFFD);
        break;
      }
      namecase::AppendUtf8(out, VisibleChar(namecase::NextUtf16Unit(data, size, i)));
    }
    return;
  }
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (size_t i = 0; i < size;) {
    const unsigned char b = data[i];
    if (b >= 0x20 && b < 0x7F) {
      // Plain ASCII runs are copied as they are.
      size_t j = i + 1;
      while (j < size && data[j] >= 0x20 && data[j] < 0x7F) ++j;
      out.append(text.substr(i, j - i));
      i = j;
      continue;
    }
    const size_t at = i;
    char32_t cp = namecase::NextUnit(text, i);
    // A byte that is no UTF-8 is its Windows-1252 character.
    if (cp >= 0xDC00 && cp <= 0xDCFF && i == at + 1) cp = cp1252::ToCodePoint(static_cast<unsigned char>(cp - 0xDC00));
    namecase::AppendUtf8(out, VisibleChar(cp));
  }
}

}  // namespace places
