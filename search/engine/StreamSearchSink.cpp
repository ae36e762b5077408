/*
 * Searches each stream a reading hands over, piece by piece, with the search for its kind: Begin
 * picks that search and clears the carry, Data checks the seam and then the piece and keeps the
 * piece's tail, and End closes the stream.
 */
#include "search/engine/StreamSearchSink.h"

#include <algorithm>

namespace {
// A null or empty search counts as none, so streams of its kind are passed over.
bool Searches(const TextMatcher* searcher) { return searcher && !searcher->Empty(); }

bool Holds(const TextMatcher& searcher, std::string_view data) {
  return searcher.Contains(reinterpret_cast<const unsigned char*>(data.data()), data.size());
}
}  // namespace

StreamSearchSink::StreamSearchSink(const TextMatcher* bytes, const TextMatcher* text, std::function<bool()> stopped)
    : m_bytes(Searches(bytes) ? bytes : nullptr),
      m_text(Searches(text) ? text : nullptr),
      m_stopped(std::move(stopped)) {}

bool StreamSearchSink::Begin(extract::StreamKind kind, const extract::TextPlace& place) {
  // Once a hit is found, every new stream is refused.
  if (m_found) return false;
  m_current = kind == extract::StreamKind::Bytes ? m_bytes : m_text;
  m_carry.clear();
  if (m_current) m_place = place;
  return !(m_stopped && m_stopped());
}

bool StreamSearchSink::Data(std::string_view piece) {
  if (m_found) return false;
  if (m_stopped && m_stopped()) return false;
  if (!m_current || piece.empty()) return true;
  const size_t keep = m_current->CarryBytes();
  // A hit that starts in the carry ends within the first `keep` bytes of the piece; one that lies
  // wholly in the carry was looked for with the piece before.
  if (!m_carry.empty()) {
    m_border.assign(m_carry);
    m_border.append(piece.substr(0, keep));
    m_found = Holds(*m_current, m_border);
  }
  if (!m_found) m_found = Holds(*m_current, piece);
  if (m_found) {
    m_hitPlace = m_place;
    return false;
  }
  // Keeps the last keep bytes seen: with keep 3, carry "xyz" and piece "ab" give "xyzab", which is
  // trimmed to "zab".
  if (piece.size() >= keep) {
    m_carry.assign(piece.substr(piece.size() - keep));
  } else {
    m_carry.append(piece);
    if (m_carry.size() > keep) m_carry.erase(0, m_carry.size() - keep);
  }
  return true;
}

bool StreamSearchSink::End() {
  m_current = nullptr;
  m_carry.clear();
  // Returns false after a hit, so the reading ends there.
  return !m_found;
}
