/*
 * Turns each hit in a byte stream into a place that shows the bytes around it as spaced hex pairs
 * and as printable ASCII characters, with any other byte shown as a dot. Hit opens an entry seeded
 * with up to m_reach bytes from the tail fed before the hit. Feed extends each open entry up to
 * m_reach bytes past its hit's end and hands it out once that is reached. Finish hands out the
 * rest shortened.
 */
#include "search/places/ByteListTracker.h"

#include <algorithm>

namespace places {

void ByteListTracker::Feed(const unsigned char* data, size_t size, uint64_t at) {
  const char* bytes = reinterpret_cast<const char*>(data);
  for (Open& open : m_open)
    if (open.wantEnd > at) open.bytes.append(bytes, static_cast<size_t>(std::min<uint64_t>(size, open.wantEnd - at)));
  // HitWalk gives hits in order and without overlap, so wantEnd grows along the deque and the
  // finished entries are always at its front.
  while (!m_open.empty() && m_open.front().wantEnd <= at + size) {
    Give(m_open.front());
    m_open.pop_front();
  }
  if (size >= m_reach) {
    m_tail.assign(bytes + size - m_reach, m_reach);
  } else {
    m_tail.append(bytes, size);
    if (m_tail.size() > m_reach) m_tail.erase(0, m_tail.size() - m_reach);
  }
}

void ByteListTracker::Hit(uint64_t begin, uint64_t end) {
  if (!m_outlet.Begin()) return;
  // HitWalk feeds up to the hit's begin before calling Hit, so the tail ends exactly at begin; it
  // is shorter only near the stream's start.
  const size_t before = static_cast<size_t>(std::min<uint64_t>(m_tail.size(), begin));
  m_open.push_back({begin, m_tail.substr(m_tail.size() - before), before,
                    before + static_cast<size_t>(end - begin), end + m_reach});
}

void ByteListTracker::Finish() {
  for (Open& open : m_open) Give(open);
  m_open.clear();
}

void ByteListTracker::Give(Open& open) {
  static constexpr char kDigits[] = "0123456789abcdef";
  Place place;
  place.offset = open.offset;
  for (size_t i = 0; i < open.bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(open.bytes[i]);
    if (i > 0) place.hex += ' ';
    place.hex += kDigits[b >> 4];
    place.hex += kDigits[b & 15];
    place.hexChars += b >= 0x20 && b < 0x7F ? static_cast<char>(b) : '.';
  }
  place.hexHitBegin = std::min(open.hitBegin, open.bytes.size());
  place.hexHitEnd = std::min(open.hitEnd, open.bytes.size());
  m_outlet.Give(std::move(place));
}

}  // namespace places
