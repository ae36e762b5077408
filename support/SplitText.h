#pragma once
// The list splitter shared by the whole system. Items are in slots 1 to n; slot 0 exists and stays
// empty (so result.size() - 1 is the item count).
#include <string>
#include <string_view>
#include <vector>

// compareMode 0: the separator matches exactly; 1: without regard to case.
std::vector<std::string> SplitText(std::string_view text, std::string_view separator,
                                   int compareMode = 0, bool trimItems = false,
                                   bool skipEmptyItems = false);
