#pragma once
// What the status line says of the documents and archives a run could not read: their number
// after the files found ("17 Dateien gefunden, 3 nicht lesbar") and, in its tool tip, the
// reasons with their counts, one a line.
#include <QString>
#include <cstdint>

#include "search/engine/UnreadableCounts.h"

namespace window {

struct UnreadableSummary {
  uint64_t total = 0;
  QString reasons;  // "2 verschlüsselt\n1 beschädigt"; empty when none

  // ", 3 nicht lesbar"; empty when none.
  QString StatusPart() const;
};

UnreadableSummary SummarizeUnreadable(const UnreadableCounts& counts);

}  // namespace window
