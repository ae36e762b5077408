/*
 * Puts 32-bit list procedures over the sorted string list, clamping its sizes and indexes into
 * int32 range.
 */
#include "dirreader/ListProcs.h"

#include <climits>

namespace dirreader {

int32_t ListAddItem(platform::SortedStringList& list, const std::string& text) {
  long long index = list.Add(text);
  // An index Add reports below zero or above INT32_MAX comes back as -1, the refusal value.
  return index < 0 || index > INT32_MAX ? -1 : static_cast<int32_t>(index);
}

int32_t ListItemCount(const platform::SortedStringList& list) {
  // Counts beyond INT32_MAX are capped there.
  return list.Count() > static_cast<size_t>(INT32_MAX) ? INT32_MAX
                                                       : static_cast<int32_t>(list.Count());
}

int32_t ListSelectedIndex(const platform::SortedStringList&) { return -1; }

std::string ListItemText(const platform::SortedStringList& list, int32_t index) {
  // Since ListSelectedIndex gives -1, index -2 always ends in the empty text below.
  if (index == -2) index = ListSelectedIndex(list);
  if (index < 0) return {};
  return list.Item(index);
}

}  // namespace dirreader
