#include "search/engine/SearchCriteria.h"

#include "platform/core/CodePage1252.h"
#include "platform/core/FileAttributes.h"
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

namespace {

SearchCriteria ValueListCriteria(std::string bytes, bool caseSensitive) {
  SearchCriteria c;
  c.compareMode = caseSensitive ? 0 : 1;
  c.forms = {ByteTextForm(bytes, caseSensitive)};
  c.searchBytes = std::move(bytes);
  return c;
}

}  // namespace

SearchCriteria SearchCriteria::FromInput(std::string_view text, TextMode mode, bool caseSensitive) {
  if (mode == TextMode::Hex || mode == TextMode::Decimal)
    return ValueListCriteria(MakeSearchBytes(text, mode), caseSensitive);
  return FromUtf8Input(cp1252::ToUtf8(text), mode, caseSensitive);
}

SearchCriteria SearchCriteria::FromUtf8Input(std::string_view utf8, TextMode mode, bool caseSensitive) {
  if (mode == TextMode::Hex || mode == TextMode::Decimal)
    return ValueListCriteria(MakeSearchBytes(ValueListText(utf8), mode), caseSensitive);
  SearchCriteria c;
  c.compareMode = caseSensitive ? 0 : 1;
  if (utf8.empty()) return c;
  if (mode == TextMode::Unicode) {
    c.forms = {Utf16TextForm(utf8, caseSensitive)};
    const TextForm typed = Utf16TextForm(utf8, true);
    for (size_t i = 0; i < typed.Size(); ++i) c.searchBytes += *EncodeChar(typed.At(i)[0], FormEncoding::Utf16LE);
  } else {
    c.forms = NormalTextForms(utf8, caseSensitive);
    std::optional<std::string> bytes = cp1252::FromUtf8(utf8);
    c.searchBytes = bytes ? *bytes : std::string(utf8);
  }
  return c;
}

ContentTest::ContentTest(SearchCriteria criteria) : m_criteria(std::move(criteria)) {
  if (!m_criteria.HasContentTest()) return;
  m_scanner = std::make_unique<ContentScanner>(ContentScanner::kDefaultPieceSize, true);
  m_scanner->SetForms(m_criteria.forms);
}

ContentTest::ContentTest(SharingSearchOf other) : m_criteria(other.prepared.m_criteria) {
  if (!other.prepared.m_scanner) return;
  m_scanner = std::make_unique<ContentScanner>(ContentScanner::kDefaultPieceSize, true);
  m_scanner->ShareSearch(*other.prepared.m_scanner);
}

ContentTest::~ContentTest() = default;

bool ContentTest::IsListed(const std::string& path, uint32_t walkAttributes) {
  if (!m_scanner) return true;
  const uint32_t notPlain = platform::kAttrDirectory | platform::kAttrReparse | platform::kAttrSystem;
  const bool regular = (walkAttributes & platform::kAttrArchive) && !(walkAttributes & notPlain);
  return m_scanner->FileContains(path, regular);
}

void ContentTest::SetCancel(std::function<bool()> cancelled) {
  if (m_scanner) m_scanner->SetCancel(std::move(cancelled));
}

void ContentTest::SetYields(bool yields) {
  if (m_scanner) m_scanner->SetYields(yields);
}

void ContentTest::SetColdReadNotice(std::function<void()> notice) {
  if (m_scanner) m_scanner->SetColdReadNotice(std::move(notice));
}
