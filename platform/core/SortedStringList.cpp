/*
 * Keeps strings in ascending order without regard to case, up to a capacity; Add refuses an item
 * once the list is full.
 */
#include "platform/core/SortedStringList.h"

#include <algorithm>

#include "platform/core/NameCase.h"

namespace platform {

long long SortedStringList::Add(const std::string& text) {
  if (m_items.size() >= m_capacity) return -1;
  // upper_bound puts a new item after every equal one: "abc" added to ["ABC"] lands at index 1.
  auto it = std::upper_bound(m_items.begin(), m_items.end(), text,
                             [](const std::string& a, const std::string& b) {
                               return namecase::CompareNoCase(a, b) < 0;
                             });
  it = m_items.insert(it, text);
  return it - m_items.begin();
}

std::string SortedStringList::Item(long long index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_items.size()) return {};
  return m_items[static_cast<size_t>(index)];
}

}  // namespace platform
