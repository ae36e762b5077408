/*
 * Gathers one page's characters in a UTF-16 buffer, then composes them: line-end hyphens joined,
 * text normalized and turned into UTF-8. PageStreams sends each page that has text as its own
 * stream and counts error-free pages to decide the document's outcome.
 */
#include "extract/helper/PageText.h"

#include <unicode/uchar.h>

#include "extract/NormalText.h"
#include "extract/helper/LineEndHyphens.h"
#include "extract/helper/Protocol.h"
#include "platform/core/Utf16.h"

namespace extract::helper {
namespace {

// U+FB00 to U+FB06 in their compatibility decomposition: ff fi fl ffi ffl, long s t, s t.
constexpr const char* kLigatureLetters[] = {"ff", "fi", "fl", "ffi", "ffl", "st", "st"};

}  // namespace

void PageText::Append(char32_t cp) {
  // Leaves m_hasText unchanged, so a page holding only soft hyphens still counts as having no
  // text.
  if (cp == 0xAD) {  // kept for a word broken at the line end; NormalText drops it
    m_text.append(static_cast<UChar32>(cp));
    return;
  }
  if (cp >= 0xFB00 && cp <= 0xFB06) {
    m_text.append(icu::UnicodeString(kLigatureLetters[cp - 0xFB00], -1, icu::UnicodeString::kInvariant));
    m_hasText = true;
    return;
  }
  if (cp > 0x10FFFF || utf16::IsSurrogate(cp)) cp = 0xFFFD;
  m_text.append(static_cast<UChar32>(cp));
  if (!m_hasText && !u_isUWhiteSpace(static_cast<UChar32>(cp))) m_hasText = true;
}

void PageText::AppendUtf16(std::u16string_view text) {
  for (size_t i = 0; i < text.size();) Append(utf16::NextChar(text, i));
}

std::string PageText::TakeComposed() {
  std::string out = NormalText(JoinLineEndHyphens(m_text));
  m_text.remove();
  m_hasText = false;
  return out;
}

bool PageStreams::Page(uint32_t number, PageText& page, bool read) {
  if (read) ++m_pagesRead;
  if (!page.HasText()) {
    // Still taken so the buffer is empty for the next page, since the caller reuses one PageText.
    page.TakeComposed();
    return true;
  }
  m_anyText = true;
  return SendTextStream(m_sink, m_outer.Then(PlaceStep::Page(number)), page.TakeComposed());
}

ReadOutcome PageStreams::Outcome() const {
  if (m_anyText) return ReadOutcome::Read;
  // Only error-free pages count as read. Text from a damaged page still gives Read; three clean
  // pages without text give NoText.
  return m_pagesRead > 0 ? ReadOutcome::NoText : ReadOutcome::Damaged;
}

bool SendTextStream(ContentSink& sink, const TextPlace& place, std::string_view text) {
  if (!sink.Begin(StreamKind::Text, place)) return false;
  while (!text.empty()) {
    const size_t size = PieceSize(text);
    // Ends without End once the sink refuses.
    if (!sink.Data(text.substr(0, size))) return false;
    text.remove_prefix(size);
  }
  return sink.End();
}

void WarmTextNormalization() {
  WarmNormalText();
  PageText page;
  // Exercises each step once: combining mark, ligature, spacing accent and a hyphen at a line end.
  page.AppendUtf16(u"Gro\u0308\u00DFe \uFB01nden gr\u00A8o\u00DFe Seiten-\numbr\u00FCchen");
  page.TakeComposed();
}

}  // namespace extract::helper
