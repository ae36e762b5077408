/*
 * Turns the typed text and its mode into criteria: value lists become one byte form, while normal
 * and Unicode text become their folded forms plus the extracted-text form, and the search bytes
 * keep the text as typed.
 */
#include "search/engine/SearchCriteria.h"

#include "platform/core/CodePage1252.h"
#include "search/engine/SearchTextEncodings.h"

std::optional<TextMode> TextModeFromName(std::string_view name) {
  if (name == "text") return TextMode::Normal;
  if (name == "unicode") return TextMode::Unicode;
  if (name == "hex") return TextMode::Hex;
  // The name "ascii" selects the decimal value list, not a text mode.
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

// Both compareMode and the form's folding follow caseSensitive; the search bytes are the parsed
// values themselves.
SearchCriteria ValueListCriteria(std::string bytes, bool caseSensitive) {
  SearchCriteria c;
  c.compareMode = caseSensitive ? 0 : 1;
  c.forms = {ByteTextForm(bytes, caseSensitive)};
  c.searchBytes = std::move(bytes);
  return c;
}

}  // namespace

SearchCriteria SearchCriteria::FromInput(std::string_view text, TextMode mode, bool caseSensitive) {
  // Value lists are parsed from the Windows-1252 bytes as they stand; other texts go through UTF-8
  // first.
  if (mode == TextMode::Hex || mode == TextMode::Decimal)
    return ValueListCriteria(MakeSearchBytes(text, mode), caseSensitive);
  return FromUtf8Input(cp1252::ToUtf8(text), mode, caseSensitive);
}

SearchCriteria SearchCriteria::FromUtf8Input(std::string_view utf8, TextMode mode, bool caseSensitive) {
  if (mode == TextMode::Hex || mode == TextMode::Decimal)
    return ValueListCriteria(MakeSearchBytes(ValueListText(utf8), mode), caseSensitive);
  SearchCriteria c;
  c.compareMode = caseSensitive ? 0 : 1;
  // An empty text leaves forms empty, so HasContentTest is false and no file is opened.
  if (utf8.empty()) return c;
  if (std::optional<TextForm> extracted = ExtractedTextForm(utf8, caseSensitive))
    c.extractedForms.push_back(std::move(*extracted));
  if (mode == TextMode::Unicode) {
    c.forms = {Utf16TextForm(utf8, caseSensitive)};
    // The search bytes come from the case-sensitive form, so they keep the typed case: each
    // character's first variant in 16-bit units.
    const TextForm typed = Utf16TextForm(utf8, true);
    for (size_t i = 0; i < typed.Size(); ++i) c.searchBytes += *EncodeChar(typed.At(i)[0], FormEncoding::Utf16LE);
  } else {
    c.forms = NormalTextForms(utf8, caseSensitive);
    std::optional<std::string> bytes = cp1252::FromUtf8(utf8);
    // Falls back to the text's own UTF-8 bytes when the code page lacks one of its characters.
    c.searchBytes = bytes ? *bytes : std::string(utf8);
  }
  return c;
}
