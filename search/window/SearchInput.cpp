#include "search/window/SearchInput.h"

#include "platform/core/CodePage1252.h"

namespace window {

SearchCriteria CriteriaFromInput(const QString& text, TextMode mode, bool caseSensitive) {
  const QByteArray utf8 = text.toUtf8();
  if (auto bytes = cp1252::FromUtf8(std::string_view(utf8.constData(), utf8.size())))
    return SearchCriteria::FromInput(*bytes, mode, caseSensitive);

  SearchCriteria criteria = SearchCriteria::FromInput(utf8.toStdString(), TextMode::Normal,
                                                      caseSensitive);
  if (mode == TextMode::Unicode) {
    criteria.searchBytes.clear();
    for (QChar c : text) {
      criteria.searchBytes += static_cast<char>(c.unicode() & 0xFF);
      criteria.searchBytes += static_cast<char>(c.unicode() >> 8);
    }
  } else if (mode != TextMode::Normal) {
    // The value lists read digits: the characters the code page lacks are dropped first.
    QString kept;
    for (QChar c : text)
      if (c.unicode() < 0x80) kept += c;
    return SearchCriteria::FromInput(kept.toStdString(), mode, caseSensitive);
  }
  return criteria;
}

}  // namespace window
