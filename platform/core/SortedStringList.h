#pragma once
// The hidden sorted list box (LB_ADDSTRING on a sorted list): ascending order without regard to
// case; a capacity makes "list full" happen (and testable). An item that does not fit is refused.
#include <cstddef>
#include <string>
#include <vector>

namespace platform {

class SortedStringList {
 public:
  explicit SortedStringList(size_t capacity = static_cast<size_t>(-1)) : m_capacity(capacity) {}

  // Adds at the sorted place (after equal items); the new index, or -1 when the list is full.
  long long Add(const std::string& text);
  size_t Count() const { return m_items.size(); }
  // The item at an index; empty text for an index without an item.
  std::string Item(long long index) const;
  void Clear() { m_items.clear(); }

  size_t Capacity() const { return m_capacity; }
  void SetCapacity(size_t capacity) { m_capacity = capacity; }
  const std::vector<std::string>& Items() const { return m_items; }

 private:
  size_t m_capacity;
  std::vector<std::string> m_items;
};

}  // namespace platform
