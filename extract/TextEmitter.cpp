#include "extract/TextEmitter.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace extract {
namespace {
constexpr size_t kLongParagraph = 64 * 1024;   // flushed in pieces beyond this
constexpr size_t kForcedSplit = 1024 * 1024;   // without any ASCII character, split anyway
constexpr std::string_view kSoftHyphen = "\xC2\xAD";

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string Nfc(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) return std::string(text);
  icu::UnicodeString source = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  icu::UnicodeString normal = nfc->normalize(source, status);
  if (U_FAILURE(status)) return std::string(text);
  std::string out;
  normal.toUTF8String(out);
  return out;
}
}  // namespace

void TextEmitter::Begin(const TextPlace& place) {
  End();
  m_place = place;
  m_placed = true;
}

void TextEmitter::Add(std::string_view text) {
  if (m_stopped) return;
  // Soft hyphens never break a word: dropped, also where a piece ends inside one.
  for (size_t at; (at = text.find(kSoftHyphen)) != std::string_view::npos;) {
    m_pending.append(text.substr(0, at));
    text.remove_prefix(at + kSoftHyphen.size());
  }
  m_pending.append(text);
  if (m_pending.size() > kLongParagraph) Flush(false);
}

void TextEmitter::Break() {
  if (m_stopped) return;
  if (m_pending.empty() && !m_open) return;  // no empty lines before the first text
  m_pending.push_back('\n');
  Flush(true);
}

void TextEmitter::End() {
  Flush(true);
  if (m_open && !m_stopped && !m_sink.End()) m_stopped = true;
  m_open = false;
  m_placed = false;
}

void TextEmitter::Flush(bool whole) {
  if (m_pending.empty() || m_stopped) return;
  size_t cut = m_pending.size();
  if (!whole) {
    // Before an ASCII character nothing composes with what precedes it.
    size_t ascii = m_pending.size();
    while (ascii > 0 && static_cast<unsigned char>(m_pending[ascii - 1]) >= 0x80) --ascii;
    if (ascii > 1) {
      cut = ascii - 1;
    } else if (m_pending.size() < kForcedSplit) {
      return;
    } else {
      while (cut > 0 && (static_cast<unsigned char>(m_pending[cut]) & 0xC0) == 0x80) --cut;
    }
    if (cut == 0) return;
  }
  std::string normal = Nfc(std::string_view(m_pending).substr(0, cut));
  m_pending.erase(0, cut);
  Send(normal);
}

void TextEmitter::Send(std::string_view text) {
  if (text.empty() || m_stopped) return;
  if (!m_open) {
    if (text == "\n") return;  // a stream never starts with an empty line
    if (!m_placed) m_place = TextPlace{};
    if (!m_sink.Begin(StreamKind::Text, m_place)) {
      m_stopped = true;
      return;
    }
    m_open = true;
  }
  if (!m_sink.Data(text)) m_stopped = true;
}

}  // namespace extract
