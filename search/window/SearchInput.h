#pragma once
// The contained text as the window's line holds it (Unicode) turned into the search criteria of
// a run, by the engine's rule for a text beyond Windows-1252 (SearchCriteria::FromUtf8Input).
#include <QString>

#include "search/engine/SearchCriteria.h"

namespace window {

SearchCriteria CriteriaFromInput(const QString& text, TextMode mode, bool caseSensitive);

}  // namespace window
