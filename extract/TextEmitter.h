#pragma once
// Turns the text a document reader finds into the Text streams of a sink: one stream per place,
// begun only once it has text; each paragraph in its normal form (NormalText) before it goes out,
// a long one in pieces cut where normalising them one by one changes nothing (NormalCut).
#include <string>
#include <string_view>

#include "extract/ContentSink.h"

namespace extract {

class TextEmitter {
 public:
  explicit TextEmitter(ContentSink& sink) : m_sink(sink) {}
  ~TextEmitter() = default;

  // Ends the open stream; the next text goes to a stream at place.
  void Begin(const TextPlace& place);
  // Appends UTF-8 text.
  void Add(std::string_view text);
  // Ends a paragraph, cell or line.
  void Break();
  void End();
  // The sink asked to stop: everything after is dropped, and readers may give up.
  bool Stopped() const { return m_stopped; }
  // Whether the current place has a stream open (it had text).
  bool Open() const { return m_open; }

 private:
  void Flush(bool whole);
  void Send(std::string_view text);

  ContentSink& m_sink;
  TextPlace m_place;
  std::string m_pending;
  bool m_placed = false;
  bool m_open = false;
  bool m_stopped = false;
};

}  // namespace extract
