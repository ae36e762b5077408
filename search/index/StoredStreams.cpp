/*
 * Records a reading as a string of tagged records and plays it back: 'B' with a stream kind and an
 * encoded place, 'D' with a length-prefixed piece, 'E' closing the stream. RecordingSink appends
 * these while forwarding each call to the real sink, and drops its copy once it grows past its
 * bound. Replay and WellFormed share one walk, with and without a sink, so the form the check
 * accepts is the form a replay walks.
 */
#include "search/index/StoredStreams.h"

#include "search/index/PlaceCode.h"

namespace textindex {

namespace {
constexpr char kBegin = 'B';
constexpr char kData = 'D';
constexpr char kEnd = 'E';

// Walks the records; with a sink, hands them on. Without one only the form is checked.
ReplayEnd Walk(std::string_view in, extract::ContentSink* sink) {
  extract::TextPlace place;
  bool open = false;
  while (!in.empty()) {
    const char tag = in.front();
    in.remove_prefix(1);
    if (tag == kBegin) {
      // Streams do not nest: a begin inside an open stream is damage, and a begin needs at least
      // its kind byte after the tag.
      if (open || in.empty()) return ReplayEnd::Damaged;
      const auto kind = static_cast<extract::StreamKind>(in.front());
      in.remove_prefix(1);
      // Only the two known kinds pass, so an unknown byte never reaches a sink as a StreamKind.
      if (kind != extract::StreamKind::Bytes && kind != extract::StreamKind::Text) return ReplayEnd::Damaged;
      if (!DecodePlace(in, place)) return ReplayEnd::Damaged;
      open = true;
      if (sink && !sink->Begin(kind, place)) return ReplayEnd::Stopped;
    } else if (tag == kData) {
      std::string_view piece;
      if (!open || !TakeBytes(in, piece)) return ReplayEnd::Damaged;
      if (sink && !sink->Data(piece)) return ReplayEnd::Stopped;
    } else if (tag == kEnd) {
      if (!open) return ReplayEnd::Damaged;
      open = false;
      if (sink && !sink->End()) return ReplayEnd::Stopped;
    } else {
      return ReplayEnd::Damaged;
    }
  }
  // A reading may end inside a stream (a damaged document): that is how it was read.
  return ReplayEnd::Ended;
}
}  // namespace

RecordingSink::RecordingSink(extract::ContentSink& real, size_t mostBytes) : m_real(real), m_mostBytes(mostBytes) {}

// Once the copy passes mostBytes it is dropped and its memory freed; Keep stays false from then
// on, so nothing more is recorded and Complete reports false for the rest of the reading.
void RecordingSink::Trim() {
  if (m_records.size() <= m_mostBytes) return;
  m_tooLong = true;
  std::string().swap(m_records);
}

bool RecordingSink::Begin(extract::StreamKind kind, const extract::TextPlace& place) {
  if (Keep()) {
    m_records += kBegin;
    m_records += static_cast<char>(kind);
    EncodePlace(place, m_records);
    Trim();
  }
  // A stop is remembered: Complete is false from then on, and each later call returns false even
  // if the real sink would go on.
  if (!m_real.Begin(kind, place)) m_stopped = true;
  return !m_stopped;
}

bool RecordingSink::Data(std::string_view piece) {
  if (Keep()) {
    m_records += kData;
    PutBytes(piece, m_records);
    Trim();
  }
  if (!m_real.Data(piece)) m_stopped = true;
  return !m_stopped;
}

bool RecordingSink::End() {
  // The one-byte end record is not followed by Trim; the size is checked again at the next begin
  // or data.
  if (Keep()) m_records += kEnd;
  if (!m_real.End()) m_stopped = true;
  return !m_stopped;
}

ReplayEnd Replay(std::string_view records, extract::ContentSink& sink) { return Walk(records, &sink); }

// A walk without a sink cannot stop, so anything but reaching the end means damage.
bool WellFormed(std::string_view records) { return Walk(records, nullptr) == ReplayEnd::Ended; }

}  // namespace textindex
