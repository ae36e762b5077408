#pragma once
// The occurrences of a prepared search in the bytes of one stream (a file, an archive member, a
// page of extracted text) read in pieces, each piece behind the last CarryBytes of the one
// before, so that an occurrence across a border is in one buffer and is taken once, in the piece
// in which it ends. The leftmost occurrences, none overlapping another, go to the trackers in
// order with the bytes between them.
#include <cstdint>
#include <memory>
#include <vector>

#include "search/engine/TextMatcher.h"
#include "search/places/PlaceOutlet.h"

namespace places {

class HitWalk {
 public:
  // Reading begins at offset from; no occurrence is looked for before bytesWithoutHit.
  HitWalk(const TextMatcher& search, std::vector<std::unique_ptr<HitTracker>>& trackers, const PlaceOutlet& outlet,
          uint64_t from = 0, uint64_t bytesWithoutHit = 0);

  // Bytes a region carries into the next one.
  size_t Keep() const { return m_keep; }
  // region[0, size) begins at offset regionAt; its first `carry` bytes are the end of the region
  // before. end: the stream ends with this region.
  void Piece(const unsigned char* region, size_t size, size_t carry, uint64_t regionAt, bool end);
  // The stream has ended (or the reading stopped): the trackers give what is pending.
  void Finish();

 private:
  struct Found {
    uint64_t begin, end;
  };
  void Feed(const unsigned char* region, uint64_t regionAt, uint64_t to);

  const TextMatcher& m_search;
  std::vector<std::unique_ptr<HitTracker>>& m_trackers;
  const PlaceOutlet& m_outlet;
  const size_t m_keep;
  const uint64_t m_bytesWithoutHit;
  uint64_t m_fed, m_lastEnd = 0;
  std::vector<TextMatcher::Occurrence> m_found;
  std::vector<Found> m_pending;
};

}  // namespace places

namespace places {

// The trackers of a stream searched in the given mode: one byte list tracker, two 16-bit line
// trackers (one per alignment), or one line tracker of bytes.
std::vector<std::unique_ptr<HitTracker>> TrackersFor(TextMode mode, const PlaceOptions& options, PlaceOutlet& outlet);

}  // namespace places
