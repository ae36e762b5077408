#pragma once
// The content part of a search request, shared by the window and dateisuche-cli: how the contained
// text is read (the window's option buttons optA(0)..optA(3)), the search bytes made from it, the
// compare mode and the forms a file may hold the text in. A run prepares the forms once
// (PrepareSearch) and checks its entries with them (ContentCheckRun).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "extract/ArchiveReader.h"
#include "search/engine/TextForms.h"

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

// Where else than in a file's bytes the text is looked for. A name-only search opens nothing.
struct ContentOptions {
  bool documents = true;  // "In Dokumenten": the text of PDFs, office files, e-books and RTF
  bool archives = false;  // "In Archiven": the members of zip, tar, 7z and compressed files
  // The helper's processor time one document may use; beyond it the document is "Zeitlimit".
  uint32_t documentSeconds = extract::kDocumentSeconds;
};

// The most seconds documentSeconds may be set to (the command line's and the settings file's).
constexpr uint32_t kMostDocumentSeconds = 3600;

struct SearchCriteria {
  // The text's bytes in its first form (Windows-1252 where the code page holds the text, else
  // UTF-8; 16-bit little-endian for Unicode; the values of a value list). Empty: no content
  // test, every entry is listed and no file is opened.
  std::string searchBytes;
  int32_t compareMode = 1;  // 0 exact, 1 case-insensitive
  // Every form a file may hold the text in; a file is listed when it holds any (TextForms).
  std::vector<TextForm> forms;
  // The forms text read from documents is searched with (UTF-8 NFC, ExtractedTextForm): normal
  // text and 16-bit text alike. None for the value lists, which search bytes only.
  std::vector<TextForm> extractedForms;
  ContentOptions content;

  // text in Windows-1252 bytes; caseSensitive is the window's "Gross/Kleinschreibung".
  static SearchCriteria FromInput(std::string_view text, TextMode mode, bool caseSensitive);

  // text in UTF-8, as the window's line and the command line give it. Normal text is found in
  // Windows-1252 (where the code page holds every character), in UTF-8 composed (NFC) and in
  // UTF-8 decomposed (NFD); without caseSensitive by the code page's letter pairs and by Unicode
  // simple case folding ("größe" finds "GRÖßE" in all three, "привет" finds "ПРИВЕТ"). A text that
  // is not UTF-8 is looked for in its own bytes. Unicode is the text's 16-bit code units, with the
  // same folding. The value lists read every character as one, whatever the rest of the text
  // holds (ValueListText), and are byte values, folded by the code page's pairs.
  static SearchCriteria FromUtf8Input(std::string_view utf8, TextMode mode, bool caseSensitive);

  // Whether files are opened at all: a text with at least one character or byte to look for.
  bool HasContentTest() const {
    for (const TextForm& form : forms)
      if (form.Size() > 0) return true;
    return false;
  }
};
