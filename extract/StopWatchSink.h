#pragma once
// Passes everything on to a sink and remembers whether it asked to stop, so that a caller can tell
// "read to the end" from "stopped by the sink" when a reader reports both as Read.
#include "extract/ContentSink.h"

namespace extract {

class StopWatchSink : public ContentSink {
 public:
  explicit StopWatchSink(ContentSink& next) : m_next(next) {}
  bool Stopped() const { return m_stopped; }

  bool Begin(StreamKind kind, const TextPlace& place) override { return Note(m_next.Begin(kind, place)); }
  bool Data(std::string_view piece) override { return Note(m_next.Data(piece)); }
  bool End() override { return Note(m_next.End()); }

 private:
  bool Note(bool goOn) {
    if (!goOn) m_stopped = true;
    return goOn;
  }
  ContentSink& m_next;
  bool m_stopped = false;
};

}  // namespace extract
