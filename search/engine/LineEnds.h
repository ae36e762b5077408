#pragma once
// Counting text lines fast: the content check counts them where the places of a listed file will
// be wanted, and the places count them where a file holds no hit.
#include <cstddef>
#include <cstdint>
#include <deque>

// Line ends in data[0, size): LF bytes (unit 1), or LF units 0A 00 of 16-bit text starting at data
// (unit 2).
uint64_t CountLineEnds(const unsigned char* data, size_t size, unsigned unit);

// A line start: its offset in the file and its 1-based number.
struct LineStart {
  uint64_t offset = 0;
  uint64_t line = 1;
};

// The line starts of the last few lines of a file read in order (normal text).
class RecentLines {
 public:
  // keep: how many line starts are kept (at least 1).
  explicit RecentLines(unsigned keep = 1) : m_keep(keep < 1 ? 1 : keep) { Reset(); }
  void Reset();
  // The next bytes of the file, data[0, size) at offset at.
  void Add(const unsigned char* data, size_t size, uint64_t at);
  // The oldest start kept: at most keep - 1 lines begin between it and the last line.
  LineStart Oldest() const { return m_starts.front(); }

 private:
  unsigned m_keep;
  uint64_t m_lineEnds = 0;
  std::deque<LineStart> m_starts;
};
