/*
 * Counts every file but keeps only the first m_most, in call order.
 */
#include "search/engine/UnreadableFiles.h"

void UnreadableFiles::Unreadable(const std::string& path, extract::ReadOutcome reason) {
  ++m_total;
  if (m_kept.size() < m_most) m_kept.push_back({path, reason});
}
