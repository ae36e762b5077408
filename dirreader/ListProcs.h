#pragma once
// The list procedures of the directory reader over its hidden sorted lists.
#include <cstdint>
#include <string>

#include "platform/core/SortedStringList.h"

namespace dirreader {

// Adds at the sorted place; the new item's index, or a negative value when the list refuses it.
int32_t ListAddItem(platform::SortedStringList& list, const std::string& text);
int32_t ListItemCount(const platform::SortedStringList& list);
// The hidden lists never have a selection: always -1.
int32_t ListSelectedIndex(const platform::SortedStringList& list);
// -2 stands for the selected item, -1 and an index without an item give the empty text.
std::string ListItemText(const platform::SortedStringList& list, int32_t index);

}  // namespace dirreader
