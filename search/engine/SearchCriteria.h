#pragma once
// The content part of a search request, shared by the window and dateisuche-cli: how the contained
// text is read (the window's option buttons optA(0)..optA(3)), the search bytes made from it, the
// compare mode, and the decision per entry.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

struct SearchCriteria {
  // The text's bytes in its first form (Windows-1252 where the code page holds the text, else
  // UTF-8; 16-bit little-endian for Unicode; the values of a value list). Empty: no content
  // test, every entry is listed and no file is opened.
  std::string searchBytes;
  int32_t compareMode = 1;  // 0 exact, 1 case-insensitive
  // Every form a file may hold the text in; a file is listed when it holds any (TextForms).
  std::vector<TextForm> forms;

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

  bool HasContentTest() const { return !searchBytes.empty(); }
};

class ContentScanner;

// The content test of one run, for the entry handler of the window and of the CLI: the answer of
// FileContainsText for the run's criteria, with one buffer for all files and the folders of the
// last files kept open for the next ones. Make one per run; the folders are released with it.
class ContentTest {
 public:
  explicit ContentTest(SearchCriteria criteria);
  // The same test for another thread: it reads the search that `prepared` made (no second copy,
  // which for a long text takes megabytes), with a buffer and folders of its own.
  struct SharingSearchOf {
    const ContentTest& prepared;
  };
  explicit ContentTest(SharingSearchOf other);
  ~ContentTest();
  ContentTest(const ContentTest&) = delete;
  ContentTest& operator=(const ContentTest&) = delete;

  const SearchCriteria& Criteria() const { return m_criteria; }

  // Whether an entry the walk delivered is listed: without search bytes every entry (no file is
  // opened), with them only a file that contains them (a folder path ends with "/" and never
  // passes).
  // walkAttributes: what the walk found for the entry (CBApiDir::EntryAttributes), 0 when
  // unknown; a regular file that is no link is then opened without a second lookup of its name.
  bool IsListed(const std::string& path, uint32_t walkAttributes = 0);

  // The run's stop test (the reader's Cancel in the window): once it returns true, the file being
  // read is given up at its next piece and is not listed, so Stop never waits for a huge file.
  void SetCancel(std::function<bool()> cancelled);

  // Off for a test on a thread of its own (ContentScanner::SetYields).
  void SetYields(bool yields);
  // ContentScanner::SetColdReadNotice.
  void SetColdReadNotice(std::function<void()> notice);

 private:
  SearchCriteria m_criteria;
  std::unique_ptr<ContentScanner> m_scanner;  // only with search bytes
};
