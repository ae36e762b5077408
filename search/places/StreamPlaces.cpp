/*
 * Turns each stream an extraction hands on into places. Begin opens a HitWalk with the search of
 * the stream's kind and points the outlet at the stream's place, Data feeds pieces behind a
 * carried tail, and Close, called by End, the next Begin and the destructor, gives the last region
 * and resets the outlet. Each call returns false once the outlet stopped or cancel is set.
 */
#include "search/places/StreamPlaces.h"

#include <algorithm>

namespace places {

namespace {
// An empty matcher counts as none.
const TextMatcher* Searching(const TextMatcher* search) { return search && !search->Empty() ? search : nullptr; }
}  // namespace

StreamPlaces::StreamPlaces(const TextMatcher* bytes, const TextMatcher* text, TextMode mode,
                           const PlaceOptions& options, PlaceOutlet& outlet, const std::atomic<bool>* cancel)
    : m_bytes(Searching(bytes)),
      m_text(Searching(text)),
      m_mode(mode),
      m_options(options),
      m_outlet(outlet),
      m_cancel(cancel) {}

StreamPlaces::~StreamPlaces() { Close(); }

bool StreamPlaces::GoOn() const {
  return !m_outlet.Stopped() && !(m_cancel && m_cancel->load(std::memory_order_relaxed));
}

bool StreamPlaces::Begin(extract::StreamKind kind, const extract::TextPlace& place) {
  Close();
  if (!GoOn()) return false;
  const bool extracted = kind == extract::StreamKind::Text;
  const TextMatcher* search = extracted ? m_text : m_bytes;
  // A kind without a search opens no walk, so its pieces are skipped while reading goes on.
  if (!search) return true;
  // The outlet keeps this copy's address until Close.
  m_place = place;
  m_outlet.SetWhere(&m_place, extracted);
  // Extracted text is UTF-8 whatever the text mode: its lines are lines of bytes.
  m_trackers = TrackersFor(extracted ? TextMode::Normal : m_mode, m_options, m_outlet);
  m_walk.emplace(*search, m_trackers, m_outlet);
  m_region.clear();
  m_at = 0;
  return true;
}

bool StreamPlaces::Data(std::string_view piece) {
  if (!GoOn()) return false;
  if (!m_walk || piece.empty()) return true;
  const size_t carry = m_region.size();
  m_region.append(piece);
  const auto* region = reinterpret_cast<const unsigned char*>(m_region.data());
  // m_at - carry is the stream offset of the region's first byte: with Keep() 4, after a 10-byte
  // piece a 6-byte piece makes a 10-byte region at offset 6.
  m_walk->Piece(region, m_region.size(), carry, m_at - carry, false);
  m_at += piece.size();
  m_region.erase(0, m_region.size() - std::min(m_region.size(), m_walk->Keep()));
  return GoOn();
}

bool StreamPlaces::End() {
  Close();
  return GoOn();
}

void StreamPlaces::Close() {
  if (!m_walk) return;
  if (!m_outlet.Stopped()) {
    const auto* region = reinterpret_cast<const unsigned char*>(m_region.data());
    // The last region, marked as the end, gives hits at the stream's end unless the outlet
    // stopped.
    m_walk->Piece(region, m_region.size(), m_region.size(), m_at - m_region.size(), true);
  }
  m_walk->Finish();
  m_walk.reset();
  m_trackers.clear();
  m_outlet.SetWhere(nullptr, false);
}

}  // namespace places
