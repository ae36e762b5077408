#pragma once
// What reading a document or an archive hands on, in reading order: streams of bytes as stored
// (a plain file, an archive member after decompression) and streams of extracted text (UTF-8,
// NFC) of a document, each at its place. A stream's data may come in many pieces; a hit may
// span pieces of one stream, never two streams.
#include <cstddef>
#include <string_view>

#include "extract/TextPlace.h"

namespace extract {

enum class StreamKind : uint8_t {
  Bytes,  // searched with every form of the text and with byte lists
  Text,   // extracted text: searched with the text's NFC form only, never with byte lists
};

class ContentSink {
 public:
  virtual ~ContentSink() = default;
  // Each returns false to stop reading (a hit decided the answer, or the run was stopped).
  virtual bool Begin(StreamKind kind, const TextPlace& place) = 0;
  virtual bool Data(std::string_view piece) = 0;
  virtual bool End() = 0;
};

}  // namespace extract
