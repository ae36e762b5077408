#pragma once
// The text of one page as the search sees it: the ligatures U+FB00 to U+FB06 count as their
// letters, soft hyphens are dropped, the whole is composed (NFC) and handed on as UTF-8.
#include <string>
#include <string_view>

#include <unicode/unistr.h>

#include "extract/ContentSink.h"
#include "extract/TextPlace.h"

namespace extract::helper {

class PageText {
 public:
  void Append(char32_t cp);
  void AppendUtf16(std::u16string_view text);
  // True once a character other than white space was appended.
  bool HasText() const { return m_hasText; }
  // The page's text in NFC, as UTF-8; the page is empty again afterwards.
  std::string TakeComposed();

 private:
  icu::UnicodeString m_text;
  bool m_hasText = false;
};

// Hands one text stream to sink: Begin, pieces of at most kMaxPiece bytes cut between
// characters, End. False when the sink wants no more.
bool SendTextStream(ContentSink& sink, const TextPlace& place, std::string_view text);

// Loads the normalization data, before the sandbox closes the door to files.
void WarmTextNormalization();

}  // namespace extract::helper
