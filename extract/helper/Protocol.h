#pragma once
// The messages between the program and its extraction helper over a socket pair. Each frame is a
// type byte, a 32-bit little-endian payload length and the payload. The program sends requests
// (a document to read comes with its descriptor attached); the helper answers a read with
// Begin, Data, End frames per text stream and one Outcome frame.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "extract/ContentSink.h"
#include "extract/ReadOutcome.h"
#include "extract/TextPlace.h"

namespace extract::helper {

enum class FrameType : uint8_t {
  // helper to program
  Begin = 1,    // StreamKind and TextPlace
  Data = 2,     // a piece of the stream, at most kMaxPiece bytes
  End = 3,
  Outcome = 4,  // ReadOutcome; the last frame of a request
  Reply = 5,    // a test hook's answer: an errno value
  // program to helper
  Read = 10,       // Format; the descriptor comes as ancillary data
  Stop = 11,       // the sink wants no more of the current read
  ProbeOpen = 12,  // test hook: try to open a file, answer with Reply
  Stall = 13,      // test hook: send nothing for the given milliseconds, then Outcome
  Crash = 14,      // test hook: begin a stream, then die
  Spin = 15,       // test hook: use the given milliseconds of processor time (a U32), talking or
                   // not (one more byte, nonzero: a piece of text every few milliseconds)
};

inline constexpr size_t kFrameHeader = 5;
inline constexpr size_t kMaxPiece = 64 * 1024;
// Large enough for a Begin frame with a deep chain of long member paths.
inline constexpr size_t kMaxPayload = 256 * 1024;

struct Frame {
  FrameType type;
  std::string_view payload;  // valid until the parser is fed again
};

// Appends one frame to out.
void AppendFrame(std::string& out, FrameType type, std::string_view payload = {});

// The bytes of the next Data frame of text: at most kMaxPiece, cut between UTF-8 characters
// (where text has a character start within reach).
size_t PieceSize(std::string_view text);

std::string EncodeBegin(StreamKind kind, const TextPlace& place);
struct BeginInfo {
  StreamKind kind;
  TextPlace place;
};
std::optional<BeginInfo> DecodeBegin(std::string_view payload);

std::optional<ReadOutcome> DecodeOutcome(std::string_view payload);
std::optional<uint32_t> DecodeU32(std::string_view payload);
std::string EncodeU32(uint32_t value);

// Cuts a byte stream into frames. A frame whose type is unknown or whose length is beyond
// kMaxPayload makes the stream broken for good: the peer is not trusted.
class FrameParser {
 public:
  void Feed(std::string_view bytes);
  // The next whole frame, or nothing until more bytes come (or the stream is broken).
  std::optional<Frame> Next();
  bool Broken() const { return m_broken; }

 private:
  std::string m_buffer;
  size_t m_start = 0;  // bytes of m_buffer already handed out as frames
  bool m_broken = false;
};

}  // namespace extract::helper
