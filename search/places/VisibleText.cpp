#include "search/places/VisibleText.h"

#include <string_view>

#include "platform/core/CodePage1252.h"
#include "platform/core/NameCase.h"
#include "platform/core/Utf16.h"

namespace places {

char32_t VisibleChar(char32_t cp) {
  if (cp == '\t') return cp;
  if (cp < 0x20) return 0x2400 + cp;  // the control pictures block
  if (cp == 0x7F) return 0x2421;      // ␡
  // C1 controls (a terminal may take U+009B as the start of a sequence) and lone surrogates.
  if ((cp >= 0x80 && cp <= 0x9F) || utf16::IsSurrogate(cp) || cp > 0x10FFFF) return 0xFFFD;
  return cp;
}

bool IsBidiControl(char32_t cp) {
  return cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

namespace {

// Bytes as UTF-8 where they are, every other byte as its Windows-1252 character, each character
// as show() gives it.
template <typename Show>
void AppendVisibleBytes(std::string& out, std::string_view text, Show show) {
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b >= 0x20 && b < 0x7F) {
      // Plain ASCII runs are copied as they are.
      size_t j = i + 1;
      while (j < text.size() && static_cast<unsigned char>(text[j]) >= 0x20 && static_cast<unsigned char>(text[j]) < 0x7F)
        ++j;
      out.append(text.substr(i, j - i));
      i = j;
      continue;
    }
    const size_t at = i;
    char32_t cp = namecase::NextUnit(text, i);
    // A byte that is no UTF-8 is its Windows-1252 character.
    if (cp >= 0xDC00 && cp <= 0xDCFF && i == at + 1) cp = cp1252::ToCodePoint(static_cast<unsigned char>(cp - 0xDC00));
    namecase::AppendUtf8(out, show(cp));
  }
}

}  // namespace

void AppendVisible(std::string& out, const unsigned char* data, size_t size, LineEncoding encoding) {
  if (encoding == LineEncoding::Utf16LE) {
    utf16::AppendUtf8(out, data, size, utf16::ByteOrder::LittleEndian, VisibleChar);
    return;
  }
  AppendVisibleBytes(out, std::string_view(reinterpret_cast<const char*>(data), size), VisibleChar);
}

void AppendVisibleName(std::string& out, std::string_view name) {
  AppendVisibleBytes(out, name, [](char32_t cp) { return IsBidiControl(cp) ? char32_t{0xFFFD} : VisibleChar(cp); });
}

}  // namespace places
