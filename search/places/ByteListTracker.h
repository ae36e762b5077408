#pragma once
// The places of a byte list: one per hit, with the bytes around it as hex and as characters.
#include <cstdint>
#include <deque>
#include <string>

#include "search/places/PlaceOutlet.h"

namespace places {

class ByteListTracker : public HitTracker {
 public:
  ByteListTracker(size_t reach, PlaceOutlet& outlet) : m_reach(reach), m_outlet(outlet) {}
  void Feed(const unsigned char* data, size_t size, uint64_t at) override;
  void Hit(uint64_t begin, uint64_t end) override;
  void Finish() override;

 private:
  struct Open {
    uint64_t offset;
    std::string bytes;  // from before the hit up to wantEnd
    size_t hitBegin, hitEnd;
    uint64_t wantEnd;
  };
  void Give(Open& open);

  size_t m_reach;
  PlaceOutlet& m_outlet;
  std::string m_tail;  // the last m_reach bytes fed
  std::deque<Open> m_open;
};

}  // namespace places
