#include "dirreader/EntryFilter.h"

#include "support/SplitText.h"

namespace dirreader {

void EntryFilter::SetSkipFolders(std::string_view patterns) {
  m_skip.clear();
  // Split as the name patterns are: items trimmed, empty ones dropped.
  const std::vector<std::string> items = SplitText(patterns, ";", 0, true, true);
  for (size_t i = 1; i < items.size(); ++i) m_skip.emplace_back(items[i]);
}

bool EntryFilter::SkipsFolder(std::string_view name) const {
  for (const wildcard::Matcher& m : m_skip)
    if (m(name)) return true;
  return false;
}

bool EntryFilter::Keeps(const std::optional<platform::EntryStatus>& status) const {
  if (!NeedsStatus()) return true;
  if (!status) return false;
  // Whole seconds suffice: the time bounds are whole seconds, so a time in the bound's own second
  // is at or after it.
  if (changedFrom && status->mtimeSec < *changedFrom) return false;
  if (changedBefore && status->mtimeSec >= *changedBefore) return false;
  if (minSize && status->size < *minSize) return false;
  if (maxSize && status->size > *maxSize) return false;
  return true;
}

}  // namespace dirreader
