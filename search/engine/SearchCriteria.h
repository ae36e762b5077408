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

  // text in UTF-8, as the window's line holds it. A text that Windows-1252 can hold is read in
  // its bytes. Otherwise (a character such as "Ω" or "→") the code page cannot say what to look
  // for: normal text then looks for the text's UTF-8 bytes, the form in which Linux files hold
  // such characters, and Unicode for its real 16-bit code units. The value lists read every
  // character as one, whatever the rest of the text holds (ValueListText).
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
  ~ContentTest();
  ContentTest(const ContentTest&) = delete;
  ContentTest& operator=(const ContentTest&) = delete;

  const SearchCriteria& Criteria() const { return m_criteria; }

  // Whether an entry the walk delivered is listed: without search bytes every entry (no file is
  // opened), with them only a file that contains them (a folder path ends with "/" and never
  // passes).
  bool IsListed(const std::string& path);

  // The run's stop test (the reader's Cancel in the window): once it returns true, the file being
  // read is given up at its next piece and is not listed, so Stop never waits for a huge file.
  void SetCancel(std::function<bool()> cancelled);

 private:
  SearchCriteria m_criteria;
  std::unique_ptr<ContentScanner> m_scanner;  // only with search bytes
};
