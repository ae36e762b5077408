#pragma once
// Runs the prepared searches over what reading a document or an archive hands on: a stream of
// bytes (an archive member) with the search for every form of the text, a stream of extracted
// text with the search for its UTF-8 NFC form only (none: such streams are passed over, as for
// the value lists). The last CarryBytes of a stream are carried into its next piece, so a hit
// across pieces is found; a new stream starts afresh, so no hit spans two. The first hit
// ends the reading, and so does a stop.
#include <functional>
#include <string>
#include <string_view>

#include "extract/ContentSink.h"
#include "extract/TextPlace.h"
#include "search/engine/TextMatcher.h"

class StreamSearchSink : public extract::ContentSink {
 public:
  // bytes and text may be null (or empty): streams of that kind hold no hit. stopped is asked
  // before each piece.
  StreamSearchSink(const TextMatcher* bytes, const TextMatcher* text, std::function<bool()> stopped = {});

  bool Begin(extract::StreamKind kind, const extract::TextPlace& place) override;
  bool Data(std::string_view piece) override;
  bool End() override;

  bool Found() const { return m_found; }
  // The place of the stream the first hit is in.
  const extract::TextPlace& HitPlace() const { return m_hitPlace; }

 private:
  const TextMatcher* m_bytes;
  const TextMatcher* m_text;
  std::function<bool()> m_stopped;
  const TextMatcher* m_current = nullptr;  // the search of the open stream; null: none
  extract::TextPlace m_place;
  std::string m_carry;  // the end of the stream so far, up to CarryBytes
  std::string m_border;  // the carry and the start of a piece, searched for hits across them
  bool m_found = false;
  extract::TextPlace m_hitPlace;
};
