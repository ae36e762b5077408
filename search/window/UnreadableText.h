#pragma once
// What the status line says of the documents and archives a run could not read: their number
// after the files found ("17 Dateien gefunden, 3 nicht lesbar"), in its tool tip the reasons with
// their counts, one a line, and on a click the files themselves (UnreadableList.h).
#include <QString>
#include <cstdint>
#include <vector>

#include "search/engine/UnreadableCounts.h"
#include "search/engine/UnreadableFiles.h"

namespace window {

struct UnreadableSummary {
  uint64_t total = 0;
  QString reasons;  // "2 verschlüsselt\n1 beschädigt"; empty when none
  std::vector<UnreadableFile> files;  // the first ones in walk order (UnreadableFiles), with their reasons

  // ", 3 nicht lesbar"; empty when none.
  QString StatusPart() const;
};

UnreadableSummary SummarizeUnreadable(const UnreadableCounts& counts, const UnreadableFiles& files);

}  // namespace window
