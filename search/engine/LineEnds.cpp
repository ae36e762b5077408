#include "search/engine/LineEnds.h"

#include <algorithm>
#include <cstring>

// Line ends in data[0, size): LF bytes, or LF units (0A 00) of 16-bit text starting at data, eight
// bytes at a time. A lane is zero exactly where ((x & low) + low) | x lacks its top bit; the ones
// are summed per lane (at most 255 rounds) and the lanes added by one multiplication.
uint64_t CountLineEnds(const unsigned char* data, size_t size, unsigned unit) {
  const uint64_t low = unit == 1 ? 0x7F7F7F7F7F7F7F7Full : 0x7FFF7FFF7FFF7FFFull;
  const uint64_t lineFeeds = unit == 1 ? 0x0A0A0A0A0A0A0A0Aull : 0x000A000A000A000Aull;
  const uint64_t lanes = unit == 1 ? 0x0101010101010101ull : 0x0001000100010001ull;
  const int laneTop = unit == 1 ? 7 : 15, sumShift = unit == 1 ? 56 : 48;
  uint64_t count = 0;
  size_t i = 0;
  while (i + 8 <= size) {
    uint64_t perLane = 0;
    const size_t stop = std::min(size - 7, i + 8 * 255);
    for (; i < stop; i += 8) {
      uint64_t word;
      std::memcpy(&word, data + i, 8);
      const uint64_t x = word ^ lineFeeds;
      perLane += ~(((x & low) + low) | x | low) >> laneTop;
    }
    count += (perLane * lanes) >> sumShift;
  }
  for (; i + unit <= size; i += unit) count += data[i] == '\n' && (unit == 1 || data[i + 1] == 0);
  return count;
}

void RecentLines::Reset() {
  m_lineEnds = 0;
  m_starts.assign(1, LineStart{});
}

void RecentLines::Add(const unsigned char* data, size_t size, uint64_t at) {
  const uint64_t ends = CountLineEnds(data, size, 1);
  if (ends == 0) return;
  // The starts after the last m_keep line ends of these bytes, found from the back.
  std::deque<LineStart> newest;
  size_t end = size;
  for (uint64_t k = 0; k < std::min<uint64_t>(ends, m_keep); ++k) {
    const void* lf = memrchr(data, '\n', end);
    end = static_cast<size_t>(static_cast<const unsigned char*>(lf) - data);
    newest.push_front({at + end + 1, m_lineEnds + ends - k + 1});
  }
  m_lineEnds += ends;
  for (const LineStart& s : newest) m_starts.push_back(s);
  while (m_starts.size() > m_keep) m_starts.pop_front();
}
