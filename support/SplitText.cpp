/*
 * Splits by scanning the text with the separator appended, so the last item ends like the others.
 * Each match closes the item begun after the previous match, which may be trimmed, and dropped if
 * it is empty.
 */
#include "support/SplitText.h"

#include "platform/core/CodePage1252.h"
#include "support/Paths.h"

namespace {
bool PieceEquals(std::string_view piece, std::string_view sep, int compareMode) {
  if (compareMode != 1) return piece == sep;
  for (size_t i = 0; i < sep.size(); ++i)
    if (cp1252::ToUpper(static_cast<unsigned char>(piece[i])) !=
        cp1252::ToUpper(static_cast<unsigned char>(sep[i])))
      return false;
  return true;
}
}  // namespace

std::vector<std::string> SplitText(std::string_view text, std::string_view separator,
                                   int compareMode, bool trimItems, bool skipEmptyItems) {
  std::vector<std::string> slots(1);
  if (separator.empty()) return slots;
  std::string work(text);
  // Example: "a|b" becomes "a|b|" and gives slots "", "a", "b". An empty text gives one empty item
  // unless empty items are skipped.
  work += separator;
  size_t itemStart = 0;
  for (size_t p = 0; p + separator.size() <= work.size();) {
    if (PieceEquals(std::string_view(work).substr(p, separator.size()), separator, compareMode)) {
      std::string item = work.substr(itemStart, p - itemStart);
      if (trimItems) item = TrimSpaces(item);
      if (!(skipEmptyItems && item.empty())) slots.push_back(std::move(item));
      p += separator.size();
      itemStart = p;
    } else {
      ++p;
    }
  }
  return slots;
}
