/*
 * Finds a matcher's occurrences in a stream read in overlapping pieces and hands them to the
 * trackers, with the bytes between them. Piece takes only occurrences whose begin is final,
 * leftmost and non-overlapping. Before each hit is reported, every tracker is fed up to its begin,
 * so a tracker's view ends where the hit starts. TrackersFor picks the trackers for a mode.
 */
#include "search/places/HitWalk.h"

#include <algorithm>

#include "search/places/ByteListTracker.h"
#include "search/places/LineTracker.h"

namespace places {

HitWalk::HitWalk(const TextMatcher& search, std::vector<std::unique_ptr<HitTracker>>& trackers,
                 const PlaceOutlet& outlet, uint64_t from, uint64_t bytesWithoutHit)
    : m_search(search),
      m_trackers(trackers),
      m_outlet(outlet),
      m_keep(search.CarryBytes()),
      m_bytesWithoutHit(bytesWithoutHit),
      m_fed(from) {}

void HitWalk::Feed(const unsigned char* region, uint64_t regionAt, uint64_t to) {
  if (to > m_fed)
    for (auto& t : m_trackers) t->Feed(region + (m_fed - regionAt), static_cast<size_t>(to - m_fed), m_fed);
  m_fed = std::max(m_fed, to);
}

void HitWalk::Piece(const unsigned char* region, size_t size, size_t carry, uint64_t regionAt, bool end) {
  const uint64_t pos = regionAt + size;
  m_found.clear();
  // Every occurrence taken here ends in this piece's new bytes.
  if (pos > m_bytesWithoutHit) m_search.Occurrences(region, size, carry, m_found);
  for (const auto& o : m_found) m_pending.push_back({regionAt + o.first, regionAt + o.second});
  // Every occurrence that begins before the frontier is known now: the leftmost of them are taken,
  // none overlapping another.
  const uint64_t frontier = end ? pos : (pos > m_keep ? pos - m_keep : 0);
  std::sort(m_pending.begin(), m_pending.end(), [](const Found& a, const Found& b) {
    // At equal begin the longer occurrence sorts first, so it is taken and the shorter is skipped
    // as overlapping.
    return a.begin != b.begin ? a.begin < b.begin : a.end > b.end;
  });
  const bool byAlignment = m_trackers.size() == 2;
  size_t taken = 0;
  for (; taken < m_pending.size() && m_pending[taken].begin < frontier && !m_outlet.Stopped(); ++taken) {
    const Found& hit = m_pending[taken];
    if (hit.begin < m_lastEnd) continue;
    Feed(region, regionAt, hit.begin);
    // With two trackers (16-bit text), the hit goes to the tracker whose alignment matches its
    // begin's parity; TrackersFor adds them in parity order 0, then 1.
    m_trackers[byAlignment ? hit.begin % 2 : 0]->Hit(hit.begin, hit.end);
    m_lastEnd = hit.end;
  }
  m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(taken));
  if (m_outlet.Stopped()) return;
  Feed(region, regionAt, frontier);
}

void HitWalk::Finish() {
  for (auto& t : m_trackers) t->Finish();
}

std::vector<std::unique_ptr<HitTracker>> TrackersFor(TextMode mode, const PlaceOptions& options, PlaceOutlet& outlet) {
  std::vector<std::unique_ptr<HitTracker>> trackers;
  switch (mode) {
    case TextMode::Hex:
    case TextMode::Decimal:
      trackers.push_back(std::make_unique<ByteListTracker>(options.hexReach, outlet));
      break;
    case TextMode::Unicode:
      for (unsigned parity = 0; parity < 2; ++parity)
        trackers.push_back(std::make_unique<LineTracker>(LineEncoding::Utf16LE, parity, options, outlet));
      break;
    case TextMode::Normal:
      trackers.push_back(std::make_unique<LineTracker>(LineEncoding::Bytes, 0, options, outlet));
      break;
  }
  return trackers;
}

}  // namespace places
