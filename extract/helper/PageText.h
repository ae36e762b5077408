#pragma once
// The text of one page as the search sees it: the ligatures U+FB00 to U+FB06 count as their
// letters, words broken at a line end are made whole (LineEndHyphens.h), and the whole is put in
// the normal form of document text (NormalText: soft hyphens dropped, spacing accents joined
// with their letters, NFC) and handed on as UTF-8.
#include <cstdint>
#include <string>
#include <string_view>

#include <unicode/unistr.h>

#include "extract/ContentSink.h"
#include "extract/ReadOutcome.h"
#include "extract/TextPlace.h"

namespace extract::helper {

class PageText {
 public:
  void Append(char32_t cp);
  void AppendUtf16(std::u16string_view text);
  // True once a character other than white space was appended.
  bool HasText() const { return m_hasText; }
  // The page's text in its normal form, as UTF-8; the page is empty again afterwards.
  std::string TakeComposed();

 private:
  icu::UnicodeString m_text;
  bool m_hasText = false;
};

// Hands one text stream to sink: Begin, pieces of at most kMaxPiece bytes cut between
// characters, End. False when the sink wants no more.
bool SendTextStream(ContentSink& sink, const TextPlace& place, std::string_view text);

// The pages of one PDF handed on in order, each page with text as a text stream of its own at its
// page number, and what the whole document came to.
class PageStreams {
 public:
  PageStreams(ContentSink& sink, const TextPlace& outer) : m_sink(sink), m_outer(outer) {}
  // Page `number` (1-based) was collected into page (read: without an error). False when the sink
  // wants no more.
  bool Page(uint32_t number, PageText& page, bool read);
  // Read once a page had text; NoText when pages were read but none had; Damaged when none was.
  ReadOutcome Outcome() const;

 private:
  ContentSink& m_sink;
  TextPlace m_outer;  // where the document stands; each page is one step further in
  bool m_anyText = false;
  int m_pagesRead = 0;
};

// Loads the normalization data, before the sandbox closes the door to files.
void WarmTextNormalization();

}  // namespace extract::helper
