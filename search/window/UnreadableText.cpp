#include "search/window/UnreadableText.h"

#include <QStringList>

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
    lines << QString::number(count) + QStringLiteral(" ") + QString::fromUtf8(extract::ReadOutcomeName(reason));
  summary.reasons = lines.join(QStringLiteral("\n"));
  return summary;
}

}  // namespace window
