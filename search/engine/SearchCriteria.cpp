#include "search/engine/SearchCriteria.h"

#include "search/engine/ContentMatcher.h"
#include "search/engine/SearchTextEncodings.h"

std::optional<TextMode> TextModeFromName(std::string_view name) {
  if (name == "text") return TextMode::Normal;
  if (name == "unicode") return TextMode::Unicode;
  if (name == "hex") return TextMode::Hex;
  if (name == "ascii") return TextMode::Decimal;
  return std::nullopt;
}

std::string MakeSearchBytes(std::string_view text, TextMode mode) {
  switch (mode) {
    case TextMode::Unicode: return ToUnicodeBytes(text);
    case TextMode::Hex: return ParseValueList(text, true);
    case TextMode::Decimal: return ParseValueList(text, false);
    case TextMode::Normal: break;
  }
  return std::string(text);
}

SearchCriteria SearchCriteria::FromInput(std::string_view text, TextMode mode, bool caseSensitive) {
  SearchCriteria c;
  c.searchBytes = MakeSearchBytes(text, mode);
  c.compareMode = caseSensitive ? 0 : 1;
  return c;
}

bool SearchCriteria::IsListed(const std::string& path) const {
  return FileContainsText(path, searchBytes, compareMode);
}
