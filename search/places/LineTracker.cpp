/*
 * Splits one alignment of a stream into lines and turns each line with hits into a place: its text
 * with the hits marked, plus up to m_context lines around it that no earlier place showed. Feed
 * rebuilds whole units for Units, which skips dull lines, appends bytes to the current line and
 * ends it at each LF. A line longer than m_keep bytes keeps only stretches around its hits, its
 * tail and its head. A finished hit line waits in m_pending for its lines after.
 */
#include "search/places/LineTracker.h"

#include "platform/core/Utf16.h"
#include "search/engine/LineEnds.h"
#include "search/places/LineCut.h"

#include <algorithm>
#include <cstring>

namespace places {

namespace {

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

char32_t UnitAt(const std::string& bytes, size_t i) {
  return utf16::UnitAt(reinterpret_cast<const unsigned char*>(bytes.data()), i, utf16::ByteOrder::LittleEndian);
}

}  // namespace

LineTracker::LineTracker(LineEncoding encoding, unsigned parity, const PlaceOptions& options, PlaceOutlet& outlet)
    : m_encoding(encoding),
      m_unit(encoding == LineEncoding::Utf16LE ? 2 : 1),
      m_parity(encoding == LineEncoding::Utf16LE ? parity : 0),
      m_context(std::min(options.contextLines, 5u)),
      m_mostChars(std::max<size_t>(options.mostTextChars, 1)),
      m_keep(std::max<size_t>(64, 4 * m_mostChars)),
      m_reach(std::max<size_t>(1, m_mostChars / 10) * m_unit),
      m_outlet(outlet) {
  // For parity 1 the first unit begins at offset 1, so the first line starts there.
  m_lineStart = m_pos = m_parity;
}

void LineTracker::Feed(const unsigned char* data, size_t size, uint64_t at) {
  if (m_unit == 1) {
    Units(data, size, at);
    return;
  }
  // Whole units of this alignment only: a byte before the first one belongs to none.
  if (at < m_parity) {
    const size_t skip = static_cast<size_t>(std::min<uint64_t>(size, m_parity - at));
    data += skip;
    size -= skip;
    at += skip;
  }
  if (size == 0) return;
  // A byte held from the last call pairs with this call's first byte to form one unit, at the
  // offset just before.
  if (m_half >= 0) {
    const unsigned char unit[2] = {static_cast<unsigned char>(m_half), data[0]};
    m_half = -1;
    Units(unit, 2, at - 1);
    ++data;
    --size;
    ++at;
  }
  // An odd last byte is held for the next call, so Units always gets whole units from an aligned
  // offset.
  if (size % 2 != 0) {
    m_half = data[size - 1];
    --size;
  }
  Units(data, size, at);
}

size_t LineTracker::NextLineEnd(const unsigned char* data, size_t size) const {
  for (size_t from = 0; from < size;) {
    const void* lf = std::memchr(data + from, '\n', size - from);
    if (!lf) break;
    const size_t i = static_cast<size_t>(static_cast<const unsigned char*>(lf) - data);
    // In 16-bit text an LF byte counts only at an even index followed by 0 (the unit 0A 00); at an
    // odd index it is the high byte of another unit.
    if (m_unit == 1 || (i % 2 == 0 && i + 1 < size && data[i + 1] == 0)) return i;
    from = i + 1;
  }
  return size;
}

void LineTracker::Units(const unsigned char* data, size_t size, uint64_t at) {
  while (size > 0 && !m_outlet.Stopped()) {
    // Lines that hold no hit and show as no context are only counted.
    if (m_hits.empty() && !m_partGiven && m_afterOwed == 0) SkipLines(data, size, at);
    if (size == 0) break;
    const size_t end = NextLineEnd(data, size);
    Append(data, end, at);
    if (end == size) break;
    EndLine(at + end, true);
    // The LF unit belongs to no line; the next line begins after it.
    const size_t step = end + m_unit;
    data += step;
    size -= step;
    at += step;
  }
  m_pos = at + size;
}

// Skips all lines that end in data but the last m_context of them: they are only counted.
void LineTracker::SkipLines(const unsigned char*& data, size_t& size, uint64_t& at) {
  auto isEnd = [&](size_t i) { return data[i] == '\n' && (m_unit == 1 || data[i + 1] == 0); };
  // The last line end, found from the back.
  size_t last = size;
  if (m_unit == 1) {
    const void* lf = memrchr(data, '\n', size);
    if (lf) last = static_cast<size_t>(static_cast<const unsigned char*>(lf) - data);
  } else {
    for (size_t i = size & ~size_t{1}; i >= 2 && last == size;)
      if (isEnd(i -= 2)) last = i;
  }
  if (last == size) return;
  // count includes the LF at last; with at most m_context line ends, every line may still be
  // needed as context, so nothing is skipped.
  const uint64_t count = CountLineEnds(data, last + m_unit, m_unit);
  if (count <= m_context) return;
  // Back from the last line end over the m_context lines that stay.
  size_t cut = last;
  for (unsigned k = 0; k < m_context; ++k) {
    do cut -= m_unit;
    while (!isEnd(cut));
  }
  cut += m_unit;
  m_line += count - m_context;
  // The held lines are older than the skipped ones, so they are more than m_context lines before
  // any later hit line; LinesBefore would drop them anyway.
  m_held.clear();
  data += cut;
  size -= cut;
  at += cut;
  ResetLine(at);
}

void LineTracker::Append(const unsigned char* data, size_t size, uint64_t at) {
  if (!m_long) {
    if (m_cur.size() + size <= m_keep) {
      m_cur.append(reinterpret_cast<const char*>(data), size);
      return;
    }
    // The line no longer fits: m_cur is filled to exactly m_keep bytes, then the rest goes only to
    // the stretches and the tail.
    const size_t fit = m_keep - m_cur.size();
    m_cur.append(reinterpret_cast<const char*>(data), fit);
    data += fit;
    size -= fit;
    at += fit;
    GoLong();
  }
  AddToOpen(data, size, at);
  const char* bytes = reinterpret_cast<const char*>(data);
  if (size >= m_reach) {
    m_tail.assign(bytes + size - m_reach, m_reach);
  } else {
    m_tail.append(bytes, size);
    if (m_tail.size() > m_reach) m_tail.erase(0, m_tail.size() - m_reach);
  }
}

// The line is too long to keep: only the stretches around its hits are kept from now on.
void LineTracker::GoLong() {
  m_long = true;
  const uint64_t curEnd = m_lineStart + m_cur.size();
  std::vector<Span> windows;
  for (const Span& h : m_hits) {
    // A window starts m_reach bytes before its hit, but never before the line start; overlapping
    // windows are merged.
    const uint64_t from = h.begin > m_lineStart + m_reach ? h.begin - m_reach : m_lineStart;
    const uint64_t to = h.end + m_reach;
    if (!windows.empty() && from <= windows.back().end) windows.back().end = std::max(windows.back().end, to);
    else windows.push_back({from, to});
  }
  for (const Span& w : windows) {
    const uint64_t to = std::min(w.end, curEnd);
    Stretch s{w.begin, m_cur.substr(static_cast<size_t>(w.begin - m_lineStart), static_cast<size_t>(to - w.begin))};
    // Every hit begins before curEnd, so only the last window can reach past it; that window stays
    // open for the bytes still to come.
    if (w.end > curEnd) {
      m_open = std::move(s);
      m_openWant = w.end;
    } else {
      m_stretches.push_back(std::move(s));
    }
  }
  // The tail is taken before m_cur shrinks to a head a few bytes past mostChars units, so
  // VisibleHead can snap its cut back to a character start.
  m_tail = m_cur.substr(m_cur.size() > m_reach ? m_cur.size() - m_reach : 0);
  // The head stays, for a context line.
  m_cur.resize(std::min(m_cur.size(), m_mostChars * m_unit + 4));
}

void LineTracker::AddToOpen(const unsigned char* data, size_t size, uint64_t at) {
  if (!m_open) return;
  if (m_openWant > at)
    m_open->bytes.append(reinterpret_cast<const char*>(data), static_cast<size_t>(std::min<uint64_t>(size, m_openWant - at)));
  if (m_open->End() >= m_openWant) {
    m_stretches.push_back(std::move(*m_open));
    m_open.reset();
  }
}

void LineTracker::Hit(uint64_t begin, uint64_t end) {
  // The outlet is asked once per place; if it refuses, the hit is dropped and the next hit asks
  // again.
  if (!m_begun) {
    if (!m_outlet.Begin()) return;
    m_begun = true;
  }
  if (!m_long) {
    m_hits.push_back({begin, end});
    return;
  }
  size_t held = m_open ? m_open->bytes.size() : 0;
  for (const Stretch& s : m_stretches) held += s.bytes.size();
  // Example: m_keep 4000, m_reach 100: with 3850 bytes held, a 10-byte hit would need 4060, so the
  // hits so far are given as one part first.
  if (!m_hits.empty() && held + (end - begin) + 2 * m_reach > m_keep) {
    // A place can show no more of this line: it is given, and the next part begins.
    GivePart();
    if (!m_outlet.Begin()) return;
    m_begun = true;
  }
  m_hits.push_back({begin, end});
  if (m_open) {
    m_openWant = std::max(m_openWant, end + m_reach);
    return;
  }
  // A new stretch from the bytes before the hit that no stretch holds yet.
  uint64_t from = begin - m_tail.size();
  const uint64_t tailAt = from;
  if (!m_stretches.empty()) from = std::max(from, m_stretches.back().End());
  m_open = Stretch{from, m_tail.substr(static_cast<size_t>(from - tailAt))};
  m_openWant = end + m_reach;
}

void LineTracker::GivePart() {
  std::vector<Stretch> stretches = std::move(m_stretches);
  m_stretches.clear();
  if (m_open) {
    stretches.push_back(std::move(*m_open));
    m_open.reset();
  }
  // The line's end is not known yet, so the part ends with an ellipsis.
  Place place = MakePlace(stretches, UINT64_MAX, true);
  // A place still waiting for its lines after is given first, so places keep the order of their
  // lines.
  GivePending();
  if (!m_partGiven) place.before = LinesBefore();
  m_lastShown = m_line;
  // m_partGiven stops SkipLines while the line goes on, and stops the line's rest from being held
  // or used as context.
  m_partGiven = true;
  m_begun = false;
  m_hits.clear();
  m_outlet.Give(std::move(place));
}

void LineTracker::EndLine(uint64_t lineEnd, bool byLineFeed) {
  // A CR before the LF is no part of the text.
  auto endsWithCr = [&](const std::string& bytes) {
    if (!byLineFeed || bytes.size() < m_unit) return false;
    return bytes[bytes.size() - m_unit] == '\r' && (m_unit == 1 || bytes.back() == 0);
  };
  if (!m_hits.empty()) {
    std::vector<Stretch> stretches;
    uint64_t end = lineEnd;
    if (!m_long) {
      if (endsWithCr(m_cur)) {
        m_cur.resize(m_cur.size() - m_unit);
        end -= m_unit;
      }
      size_t chars = 0;
      for (size_t i = 0; i < m_cur.size(); i += m_unit)
        chars += m_unit == 1 ? !IsContinuation(static_cast<unsigned char>(m_cur[i]))
                             : !utf16::IsLowSurrogate(UnitAt(m_cur, i));
      if (chars <= m_mostChars) {
        stretches.push_back({m_lineStart, std::move(m_cur)});
      } else {
        // Cut around the hits, each given its share of the characters shown.
        size_t hitBytes = 0;
        for (const Span& h : m_hits) hitBytes += static_cast<size_t>(std::min(h.end, end) - std::min(h.begin, end));
        const size_t budget = m_mostChars * m_unit;
        // Each hit gets an even share of the budget left beside the hits, split over its two
        // sides, at least m_reach and in whole units. Example: 1000 one-byte units and two 10-byte
        // hits give (1000 − 20) / 4 = 245 bytes on each side.
        size_t reach = (budget - std::min(budget, hitBytes)) / (2 * m_hits.size());
        reach = std::max(m_reach, reach / m_unit * m_unit);
        for (const Span& h : m_hits) {
          const size_t b = static_cast<size_t>(std::min(h.begin, end) - m_lineStart);
          const size_t e = static_cast<size_t>(std::min(h.end, end) - m_lineStart);
          const size_t from = SnapBack(m_cur, b > reach ? b - reach : 0, m_encoding);
          const size_t to = SnapForward(m_cur, std::min(m_cur.size(), e + reach), m_encoding);
          if (!stretches.empty() && m_lineStart + from <= stretches.back().End()) {
            Stretch& last = stretches.back();
            const size_t lastEnd = static_cast<size_t>(last.End() - m_lineStart);
            if (to > lastEnd) last.bytes.append(m_cur, lastEnd, to - lastEnd);
            continue;
          }
          stretches.push_back({m_lineStart + from, m_cur.substr(from, to - from)});
        }
      }
    } else {
      stretches = std::move(m_stretches);
      m_stretches.clear();
      if (m_open) {
        stretches.push_back(std::move(*m_open));
        m_open.reset();
      }
      // For a long line m_cur holds only the head, so the CR is looked for in the tail; stretches
      // are then cut at the line's end.
      if (endsWithCr(m_tail)) end -= m_unit;
      for (Stretch& s : stretches)
        if (s.End() > end) s.bytes.resize(static_cast<size_t>(end > s.at ? end - s.at : 0));
    }
    Place place = MakePlace(stretches, end, false);
    GivePending();
    if (!m_partGiven) place.before = LinesBefore();
    m_lastShown = m_line;
    // With context lines the place waits for up to m_context lines after it; without them it is
    // given at once.
    if (m_context > 0) {
      m_pending = std::move(place);
      m_afterOwed = m_context;
    } else {
      m_outlet.Give(std::move(place));
    }
  } else if (!m_partGiven) {
    if (!m_long && endsWithCr(m_cur)) m_cur.resize(m_cur.size() - m_unit);
    if (m_pending && m_afterOwed > 0) {
      m_pending->after.push_back({m_line, VisibleHead(m_cur, m_encoding, m_mostChars, m_long)});
      m_lastShown = m_line;
      if (--m_afterOwed == 0) GivePending();
    } else if (m_context > 0) {
      m_held.push_back({m_line, m_cur, m_long});
      if (m_held.size() > m_context) m_held.pop_front();
    }
  }
  ++m_line;
  ResetLine(lineEnd + m_unit);
}

void LineTracker::ResetLine(uint64_t nextStart) {
  m_lineStart = nextStart;
  m_cur.clear();
  m_long = false;
  m_hits.clear();
  m_begun = false;
  m_partGiven = false;
  m_stretches.clear();
  m_open.reset();
  m_tail.clear();
}

Place LineTracker::MakePlace(const std::vector<Stretch>& stretches, uint64_t lineEnd, bool lineGoesOn) {
  Place place;
  place.line = m_line;
  // Places are made only for lines with hits, so front() exists. Hit ranges are byte ranges of the
  // visible text, not of the file.
  place.offset = m_hits.front().begin;
  std::string& out = place.text;
  auto decode = [&](const Stretch& s, uint64_t from, uint64_t to) {
    if (to > from)
      AppendVisible(out, reinterpret_cast<const unsigned char*>(s.bytes.data()) + (from - s.at),
                    static_cast<size_t>(to - from), m_encoding);
  };
  uint64_t shownEnd = m_lineStart;
  size_t h = 0;
  for (const Stretch& s : stretches) {
    // A gap before a stretch, including a gap from the line's start, is marked by an ellipsis.
    if (s.at > shownEnd) out += kEllipsis;
    const uint64_t end = std::min(s.End(), lineEnd);
    uint64_t pos = s.at;
    while (h < m_hits.size() && m_hits[h].end <= s.at) ++h;
    for (; h < m_hits.size() && m_hits[h].begin < end; ++h) {
      const uint64_t begin = std::max(m_hits[h].begin, pos);
      const uint64_t hitEnd = std::min(m_hits[h].end, end);
      decode(s, pos, begin);
      const size_t shownBegin = out.size();
      decode(s, begin, hitEnd);
      place.hits.emplace_back(shownBegin, out.size());
      pos = hitEnd;
    }
    decode(s, pos, end);
    shownEnd = end;
  }
  if (lineGoesOn || shownEnd < lineEnd) out += kEllipsis;
  return place;
}

std::vector<ContextLine> LineTracker::LinesBefore() {
  std::vector<ContextLine> out;
  for (const Held& held : m_held)
    if (held.line > m_lastShown && held.line < m_line && held.line + m_context >= m_line)
      out.push_back({held.line, VisibleHead(held.head, m_encoding, m_mostChars, held.cut)});
  m_held.clear();
  return out;
}

void LineTracker::GivePending() {
  if (!m_pending) return;
  Place place = std::move(*m_pending);
  m_pending.reset();
  m_afterOwed = 0;
  m_outlet.Give(std::move(place));
}

void LineTracker::Finish() {
  // A last line without LF.
  if (m_pos > m_lineStart || !m_hits.empty()) EndLine(m_pos, false);
  GivePending();
}

}  // namespace places
