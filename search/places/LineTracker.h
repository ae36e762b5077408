#pragma once
// The places of text lines in one alignment of a file: lines end at LF (a byte, or for 16-bit text
// the unit 0A 00 at this tracker's alignment), a CR before it is not part of the text. Each line
// with hits becomes a place, with the lines around it that no earlier place showed.
//
// Memory stays bounded whatever the line length: a line is kept whole up to a few thousand bytes;
// beyond that only the stretches around its hits are kept (and its head, should it be a context
// line), and a line with more hits than one place can show gives several places in turn.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "search/places/PlaceOutlet.h"
#include "search/places/VisibleText.h"

namespace places {

class LineTracker : public HitTracker {
 public:
  // parity: for 16-bit text, the alignment (0 or 1) of the units this tracker reads.
  LineTracker(LineEncoding encoding, unsigned parity, const PlaceOptions& options, PlaceOutlet& outlet);
  void Feed(const unsigned char* data, size_t size, uint64_t at) override;
  void Hit(uint64_t begin, uint64_t end) override;
  void Finish() override;
  // Reading begins at the start of line `line`, at offset `at`, not at the file's start.
  void StartAt(uint64_t at, uint64_t line) {
    m_lineStart = m_pos = at;
    m_line = line;
  }

 private:
  struct Stretch {
    uint64_t at = 0;  // file offset of bytes[0]
    std::string bytes;
    uint64_t End() const { return at + bytes.size(); }
  };
  struct Span {
    uint64_t begin, end;
  };
  struct Held {
    uint64_t line;
    std::string head;
    bool cut;
  };

  void Units(const unsigned char* data, size_t size, uint64_t at);
  size_t NextLineEnd(const unsigned char* data, size_t size) const;
  void SkipLines(const unsigned char*& data, size_t& size, uint64_t& at);
  void Append(const unsigned char* data, size_t size, uint64_t at);
  void EndLine(uint64_t lineEnd, bool byLineFeed);
  void GoLong();
  void AddToOpen(const unsigned char* data, size_t size, uint64_t at);
  void GivePart();
  Place MakePlace(const std::vector<Stretch>& stretches, uint64_t lineEnd, bool lineGoesOn);
  std::vector<ContextLine> LinesBefore();
  void GivePending();
  void ResetLine(uint64_t nextStart);

  const LineEncoding m_encoding;
  const unsigned m_unit;    // bytes per unit: 1, or 2 for 16-bit text
  const unsigned m_parity;
  const unsigned m_context;  // at most 5
  const size_t m_mostChars;
  const size_t m_keep;      // bytes of a line kept whole
  const size_t m_reach;     // bytes shown either side of a hit in a long line
  PlaceOutlet& m_outlet;

  int m_half = -1;          // a byte of a 16-bit unit whose second byte has not come yet

  uint64_t m_line = 1, m_lineStart = 0;
  uint64_t m_pos = 0;        // offset of the next byte
  std::string m_cur;        // the line's bytes while it is short; then its head
  bool m_long = false;
  std::vector<Span> m_hits; // of the line, not yet given
  bool m_begun = false;     // a place was begun for the hits not yet given
  bool m_partGiven = false; // a part of this long line was given
  std::vector<Stretch> m_stretches;  // long line: closed stretches around hits
  std::optional<Stretch> m_open;     // long line: the stretch still taking bytes
  uint64_t m_openWant = 0;
  std::string m_tail;       // long line: its last m_reach bytes

  std::deque<Held> m_held;  // the last lines without hits, for the context before a hit line
  uint64_t m_lastShown = 0; // the last line a place showed
  std::optional<Place> m_pending;  // a hit line waiting for its context after
  unsigned m_afterOwed = 0;
};

}  // namespace places
