#include "search/engine/SearchCriteria.h"

#include "platform/core/CodePage1252.h"
#include "platform/core/NameCase.h"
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

namespace {

// The 16-bit little-endian code units of a UTF-8 text; a byte that is no UTF-8 stands for U+FFFD.
std::string Utf16Bytes(std::string_view utf8) {
  std::string out;
  auto unit = [&out](char32_t u) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>((u >> 8) & 0xFF);
  };
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp = namecase::NextUnit(utf8, i);
    if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
    if (cp > 0xFFFF) {
      unit(0xD800 + ((cp - 0x10000) >> 10));
      unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      unit(cp);
    }
  }
  return out;
}

}  // namespace

SearchCriteria SearchCriteria::FromUtf8Input(std::string_view utf8, TextMode mode,
                                             bool caseSensitive) {
  if (mode == TextMode::Hex || mode == TextMode::Decimal)
    return FromInput(ValueListText(utf8), mode, caseSensitive);
  if (std::optional<std::string> bytes = cp1252::FromUtf8(utf8))
    return FromInput(*bytes, mode, caseSensitive);
  // The code units are the search bytes as they stand: taken as normal text.
  if (mode == TextMode::Unicode) return FromInput(Utf16Bytes(utf8), TextMode::Normal, caseSensitive);
  return FromInput(utf8, TextMode::Normal, caseSensitive);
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
