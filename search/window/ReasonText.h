#pragma once
// The window's word for why a document or archive could not be read: the status line's tool tip
// ("2 verschlüsselt") and the list "Nicht lesbare Dateien" say it.
#include <QString>

#include "extract/ReadOutcome.h"

namespace window {

QString ReasonText(extract::ReadOutcome outcome);

}  // namespace window
