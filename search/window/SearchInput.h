#pragma once
// The contained text as the window's line holds it (Unicode) turned into the search criteria of
// a run. The engine reads the text in Windows-1252, one byte per character.
#include <QString>

#include "search/engine/SearchCriteria.h"

namespace window {

// A text that Windows-1252 can hold is converted to it. Otherwise (a character such as "Ω" or
// "→") the code page cannot say what to look for: normal text then looks for the text's UTF-8
// bytes, the form in which Linux files hold such characters, and Unicode looks for its real
// 16-bit code units; the value lists take only digits and separators anyway.
SearchCriteria CriteriaFromInput(const QString& text, TextMode mode, bool caseSensitive);

}  // namespace window
