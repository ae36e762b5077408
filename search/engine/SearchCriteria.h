#pragma once
// The content part of a search request, shared by the window and dateisuche-cli: how the contained
// text is read (the window's option buttons optA(0)..optA(3)), the search bytes made from it, the
// compare mode, and the decision per entry.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class TextMode {
  Normal = 0,   // "normaler Text": the text's own bytes
  Unicode = 1,  // "Unicode": ToUnicodeBytes
  Hex = 2,      // "HEX-Wert": ParseValueList(text, true)
  Decimal = 3,  // "Ascii-Wert": ParseValueList(text, false)
};

// The mode names of the command line: text, unicode, hex, ascii.
std::optional<TextMode> TextModeFromName(std::string_view name);

// The search bytes of a contained text given in Windows-1252 bytes.
std::string MakeSearchBytes(std::string_view text, TextMode mode);

struct SearchCriteria {
  std::string searchBytes;  // empty: no content test, every entry is listed and no file is opened
  int32_t compareMode = 1;  // 0 exact, 1 case-insensitive

  // text in Windows-1252 bytes; caseSensitive is the window's "Gross/Kleinschreibung".
  static SearchCriteria FromInput(std::string_view text, TextMode mode, bool caseSensitive);

  bool HasContentTest() const { return !searchBytes.empty(); }

  // Whether an entry the walk delivered is listed: with search bytes only a file that contains
  // them (a folder path ends with "/" and never passes), without them every entry.
  bool IsListed(const std::string& path) const;
};
