/*
 * Widens name patterns for the hint by wrapping each pattern that has no wildcard in stars.
 */
#include "search/engine/NameHint.h"

#include <vector>

#include "platform/core/Wildcard.h"
#include "support/SplitText.h"

std::string WiderNamePatterns(std::string_view patterns) {
  // Split as the walk splits them.
  const std::vector<std::string> items = SplitText(patterns, ";", 0, true, false);
  std::string wider;
  bool widened = false;
  // Items begin at slot 1, as SplitText leaves slot 0 empty; empty items are dropped.
  for (size_t i = 1; i < items.size(); ++i) {
    if (items[i].empty()) continue;
    if (!wider.empty()) wider += ';';
    if (wildcard::HasWildcards(items[i])) {
      wider += items[i];
    } else {
      wider.append("*").append(items[i]).append("*");
      widened = true;
    }
  }
  // Empty when nothing was widened: "*.pdf;a?c" gives "", as there is nothing to suggest.
  return widened ? wider : std::string();
}
