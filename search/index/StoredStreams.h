#pragma once
// The streams of one reading of a document or an archive as the index keeps them: a recording
// sink writes them as records (begin with kind and place, pieces of data, end), Replay hands them
// to any sink in the same order and pieces, so that a sink cannot tell a replay from a reading.
#include <cstddef>
#include <string>
#include <string_view>

#include "extract/ContentSink.h"

namespace textindex {

// Forwards a reading to the real sink and keeps a copy of every stream. Once the real sink says
// stop, the reading stops and the copy is incomplete: only a reading that went to its end is
// kept (a stop at a hit saves the rest of the document on the first run, which is what a run
// without the index pays too).
class RecordingSink : public extract::ContentSink {
 public:
  // mostBytes: a longer recording is given up (the reading goes on).
  RecordingSink(extract::ContentSink& real, size_t mostBytes);

  bool Begin(extract::StreamKind kind, const extract::TextPlace& place) override;
  bool Data(std::string_view piece) override;
  bool End() override;

  // Whether the copy holds everything the reading handed on.
  bool Complete() const { return !m_stopped && !m_tooLong; }
  const std::string& Records() const { return m_records; }

 private:
  bool Keep() const { return !m_tooLong; }
  void Trim();

  extract::ContentSink& m_real;
  size_t m_mostBytes;
  std::string m_records;
  bool m_stopped = false;
  bool m_tooLong = false;
};

enum class ReplayEnd : uint8_t {
  Ended,    // every stream was handed on
  Stopped,  // the sink said stop
  Damaged,  // the records are not well formed: the sink may have had part of them
};

// Hands the recorded streams to sink.
ReplayEnd Replay(std::string_view records, extract::ContentSink& sink);

// Whether records are well formed to their end (checked before a replay, so that a sink never
// gets half of a damaged entry).
bool WellFormed(std::string_view records);

}  // namespace textindex
