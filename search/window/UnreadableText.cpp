/*
 * Turns the engine's unreadable counts and kept files into the status line's texts: the total for
 * its suffix, one "count reason" line per reason for the tool tip, and the files for the list
 * dialog.
 */
#include "search/window/UnreadableText.h"

#include <QStringList>

#include "search/window/ReasonText.h"

namespace window {

QString UnreadableSummary::StatusPart() const {
  if (total == 0) return {};
  return QStringLiteral(", ") + QString::number(total) + QStringLiteral(" nicht lesbar");
}

UnreadableSummary SummarizeUnreadable(const UnreadableCounts& counts, const UnreadableFiles& files) {
  UnreadableSummary summary;
  summary.total = counts.Total();
  summary.files = files.Kept();
  QStringList lines;
  for (const auto& [reason, count] : counts.ByReason())
    lines << QString::number(count) + QStringLiteral(" ") + ReasonText(reason);
  summary.reasons = lines.join(QStringLiteral("\n"));
  return summary;
}

}  // namespace window
