#include "extract/TextEmitter.h"

#include "extract/NormalText.h"
#include "extract/Utf8Cut.h"

namespace extract {
namespace {
constexpr size_t kLongParagraph = 64 * 1024;   // flushed in pieces beyond this
constexpr size_t kForcedSplit = 1024 * 1024;   // without two ASCII characters in a row, split anyway
}  // namespace

void TextEmitter::Begin(const TextPlace& place) {
  End();
  m_place = place;
  m_placed = true;
}

void TextEmitter::Add(std::string_view text) {
  if (m_stopped) return;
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
    cut = NormalCut(m_pending);
    if (cut == 0) {
      if (m_pending.size() < kForcedSplit) return;
      cut = CharStart(m_pending, m_pending.size() - 1);
    }
    if (cut == 0) return;
  }
  std::string normal = NormalText(std::string_view(m_pending).substr(0, cut));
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
