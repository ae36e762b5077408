/*
 * Hands the line's text to the engine as UTF-8; the byte array outlives the string_view for the
 * whole call.
 */
#include "search/window/SearchInput.h"

namespace window {

SearchCriteria CriteriaFromInput(const QString& text, TextMode mode, bool caseSensitive) {
  const QByteArray utf8 = text.toUtf8();
  return SearchCriteria::FromUtf8Input(std::string_view(utf8.constData(), utf8.size()), mode,
                                       caseSensitive);
}

}  // namespace window
