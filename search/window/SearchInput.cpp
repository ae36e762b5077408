#include "search/window/SearchInput.h"

#include "platform/core/CodePage1252.h"

namespace window {

SearchCriteria CriteriaFromInput(const QString& text, TextMode mode, bool caseSensitive) {
  const QByteArray utf8 = text.toUtf8();
  if (auto bytes = cp1252::FromUtf8(std::string_view(utf8.constData(), utf8.size())))
    return SearchCriteria::FromInput(*bytes, mode, caseSensitive);

  std::string bytes;
  switch (mode) {
    case TextMode::Normal:
      bytes = utf8.toStdString();
      break;
    case TextMode::Unicode:
      // The code units are the search bytes as they stand: taken as normal text.
      for (QChar c : text) {
        bytes += static_cast<char>(c.unicode() & 0xFF);
        bytes += static_cast<char>(c.unicode() >> 8);
      }
      mode = TextMode::Normal;
      break;
    case TextMode::Hex:
    case TextMode::Decimal:
      // The value lists read digits: the characters the code page lacks are dropped first.
      for (QChar c : text)
        if (c.unicode() < 0x80) bytes += static_cast<char>(c.unicode());
      break;
  }
  return SearchCriteria::FromInput(bytes, mode, caseSensitive);
}

}  // namespace window
