#include "search/engine/LineEnds.h"

#include <algorithm>
#include <cstring>

namespace {

// Sixteen bytes at once, in the compiler's portable vector types (SSE2, NEON or plain code).
using Bytes16 = unsigned char __attribute__((vector_size(16)));
using Units8 = unsigned short __attribute__((vector_size(16)));

// Counts the lanes of value `end` in whole vectors: each lane sums its matches (a comparison gives
// all ones, so it is subtracted) for at most 255 rounds, then the lanes are added up.
template <typename Vector, typename Lane>
uint64_t CountLanes(const unsigned char* data, size_t size, size_t& i, Lane end) {
  constexpr size_t kLanes = sizeof(Vector) / sizeof(Lane);
  Vector ends;
  for (size_t k = 0; k < kLanes; ++k) ends[k] = end;
  uint64_t count = 0;
  while (i + sizeof(Vector) <= size) {
    Vector perLane = {};
    const size_t stop = std::min(size - (sizeof(Vector) - 1), i + sizeof(Vector) * 255);
    for (; i < stop; i += sizeof(Vector)) {
      Vector v;
      std::memcpy(&v, data + i, sizeof v);
      perLane -= reinterpret_cast<Vector>(v == ends);
    }
    for (size_t k = 0; k < kLanes; ++k) count += perLane[k];
  }
  return count;
}

}  // namespace

uint64_t CountLineEnds(const unsigned char* data, size_t size, unsigned unit) {
  size_t i = 0;
  uint64_t count = unit == 1 ? CountLanes<Bytes16, unsigned char>(data, size, i, '\n')
                             : CountLanes<Units8, unsigned short>(data, size, i, 0x000A);  // 0A 00, little-endian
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
