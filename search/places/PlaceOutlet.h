#pragma once
// What the readers of one file share: the sink, the count of places against mostPlaces, and
// whether to go on reading.
#include <cstddef>
#include <cstdint>

#include "search/places/PlaceFinder.h"

namespace places {

class PlaceOutlet {
 public:
  PlaceOutlet(PlaceSink& sink, size_t mostPlaces) : m_sink(sink), m_most(mostPlaces) {}

  // A new place begins; false (and the reading stops) when mostPlaces have begun already.
  bool Begin() {
    if (m_begun >= m_most) {
      m_more = m_stopped = true;
      return false;
    }
    ++m_begun;
    return true;
  }
  void Give(Place&& place) {
    if (m_refused) return;
    if (m_where) {
      place.where = *m_where;
      if (m_extracted) place.offset.reset();
    }
    if (!m_sink.Take(std::move(place))) m_refused = m_stopped = true;
  }
  bool Stopped() const { return m_stopped; }
  bool More() const { return m_more; }
  // Whether any place was begun.
  bool Any() const { return m_begun > 0; }
  // The places given from now on are at `where` inside a document or an archive (null: in the
  // file itself); extracted text has no offset in the file.
  void SetWhere(const extract::TextPlace* where, bool extracted) {
    m_where = where;
    m_extracted = extracted;
  }

 private:
  PlaceSink& m_sink;
  size_t m_most;
  size_t m_begun = 0;
  bool m_stopped = false, m_more = false, m_refused = false;
  const extract::TextPlace* m_where = nullptr;
  bool m_extracted = false;
};

// Reads the bytes of a file in order, with its hits marked in them: Hit(begin, end) comes when
// the bytes before begin have been fed.
class HitTracker {
 public:
  virtual ~HitTracker() = default;
  // The next bytes of the file: data[0, size) starting at offset at.
  virtual void Feed(const unsigned char* data, size_t size, uint64_t at) = 0;
  virtual void Hit(uint64_t begin, uint64_t end) = 0;
  // The file has ended (or the reading stopped): what is pending is given.
  virtual void Finish() = 0;
};

}  // namespace places
