// Fuzz target for the framing the program reads from its extraction helper (a helper taken over
// by a hostile document may send anything). The first byte sets the size of the pieces the rest
// is fed in. Frames must come out the same however the bytes are cut, every decode must stay
// within its payload, and a Begin that decodes must encode back to the same payload.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "extract/helper/Protocol.h"

namespace {

using extract::helper::FrameParser;

void Check(bool ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "protocol fuzz check failed: %s\n", what);
    abort();
  }
}

// Every frame (type and payload) the parser hands out, and whether it broke.
std::vector<std::string> Frames(std::string_view bytes, size_t piece, bool& broken) {
  FrameParser parser;
  std::vector<std::string> frames;
  for (size_t at = 0; at < bytes.size(); at += piece) {
    parser.Feed(bytes.substr(at, piece));
    while (auto frame = parser.Next()) {
      frames.push_back(std::string(1, static_cast<char>(frame->type)) + std::string(frame->payload));
      switch (frame->type) {
        case extract::helper::FrameType::Begin:
          if (auto begin = extract::helper::DecodeBegin(frame->payload))
            Check(extract::helper::EncodeBegin(begin->kind, begin->place) == frame->payload, "Begin round trip");
          break;
        case extract::helper::FrameType::Outcome:
          extract::helper::DecodeOutcome(frame->payload);
          break;
        default:
          extract::helper::DecodeU32(frame->payload);
          break;
      }
    }
  }
  broken = parser.Broken();
  return frames;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  size_t piece = 1 + data[0] % 64;
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  bool brokenWhole = false, brokenPieces = false;
  std::vector<std::string> whole = Frames(bytes, bytes.size() + 1, brokenWhole);
  std::vector<std::string> pieces = Frames(bytes, piece, brokenPieces);
  Check(whole == pieces, "frames depend on how the bytes were cut");
  Check(brokenWhole == brokenPieces, "breaking depends on how the bytes were cut");
  return 0;
}
