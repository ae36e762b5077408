#pragma once
// The places of hits in what reading a document or an archive hands on, each stream searched as
// the listing searched it: an archive member's bytes with every form of the text (its places have
// offsets within the member), extracted text with the text's NFC UTF-8 form (no offsets). Lines
// are counted within each stream (page, slide, sheet, member), a hit may span pieces of one
// stream but never two, and every place carries its stream's place.
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "extract/ContentSink.h"
#include "search/places/HitWalk.h"

namespace places {

class StreamPlaces : public extract::ContentSink {
 public:
  // bytes, text: the searches of the two kinds of stream; null: that kind holds no place.
  StreamPlaces(const TextMatcher* bytes, const TextMatcher* text, TextMode mode, const PlaceOptions& options,
               PlaceOutlet& outlet, const std::atomic<bool>* cancel);
  ~StreamPlaces() override;

  bool Begin(extract::StreamKind kind, const extract::TextPlace& place) override;
  bool Data(std::string_view piece) override;
  bool End() override;

 private:
  bool GoOn() const;
  void Close();

  const TextMatcher* m_bytes;
  const TextMatcher* m_text;
  TextMode m_mode;
  const PlaceOptions& m_options;
  PlaceOutlet& m_outlet;
  const std::atomic<bool>* m_cancel;
  extract::TextPlace m_place;
  std::vector<std::unique_ptr<HitTracker>> m_trackers;
  std::optional<HitWalk> m_walk;  // of the open stream; none: it holds no place
  std::string m_region;           // the carry of the stream so far and the new piece
  uint64_t m_at = 0;              // offset within the stream of the next byte
};

}  // namespace places
