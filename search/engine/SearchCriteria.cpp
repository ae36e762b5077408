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

ContentTest::ContentTest(SearchCriteria criteria) : m_criteria(std::move(criteria)) {
  if (!m_criteria.HasContentTest()) return;
  m_scanner = std::make_unique<ContentScanner>(ContentScanner::kDefaultPieceSize, true);
  m_scanner->SetSearch(m_criteria.searchBytes, m_criteria.compareMode);
}

ContentTest::~ContentTest() = default;

bool ContentTest::IsListed(const std::string& path) { return !m_scanner || m_scanner->FileContains(path); }

void ContentTest::SetCancel(std::function<bool()> cancelled) {
  if (m_scanner) m_scanner->SetCancel(std::move(cancelled));
}
