/*
 * Checks the helper's wire protocol from both ends. EncodeBegin output must decode back to the
 * same stream kind and the same chain of place steps, and DecodeBegin must refuse every cut-short,
 * padded or malformed payload. Frames written by AppendFrame must come out of a FrameParser whole
 * and in order, even when fed one byte at a time. An unknown frame type or an oversized length
 * breaks the parser for good.
 */
#include "extract/helper/Protocol.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/common/PrintPlace.h"

using namespace extract::helper;
using extract::PlaceStep;
using extract::StreamKind;
using extract::TextPlace;

namespace {

// Every chain comes back as it went, step by step: member names are bytes (not UTF-8, empty, with
// a zero byte, 64 KiB long), numbers use all 32 bits.
TEST(Protocol, BeginCarriesEveryChainOfSteps) {
  // 65536 bytes is one more than a 16-bit length can hold, so this name shows that lengths travel
  // in a wider field.
  const std::string wide(64 * 1024, 'w');
  const std::vector<std::vector<PlaceStep>> chains = {
      {},
      {PlaceStep::Member("briefe.zip"), PlaceStep::Member("2026/mahnung.docx"), PlaceStep::Member("")},
      {PlaceStep::Member("B\xfcro/\xdc" "bersicht.txt"), PlaceStep::Member(std::string_view("a\0b", 3))},
      {PlaceStep::Member(wide), PlaceStep::Member("innen.txt")},
      {PlaceStep::Member("akten.zip"), PlaceStep::Page(3)},
      {PlaceStep::Page(0)},
      {PlaceStep::Page(UINT32_MAX)},
      {PlaceStep::Slide(7)},
      {PlaceStep::Slide(128), PlaceStep::Notes()},
      {PlaceStep::Notes()},
      {PlaceStep::Sheet("Kosten"), PlaceStep::Cell("B12")},
      {PlaceStep::Sheet(""), PlaceStep::Cell("")},
      {PlaceStep::Member("post.zip"), PlaceStep::Member("folien.pptx"), PlaceStep::Slide(2), PlaceStep::Notes()},
  };
  for (const auto& steps : chains) {
    TextPlace place;
    for (const PlaceStep& step : steps) place.Append(step);
    // Checks that Append kept every step, empty names and Notes included, before the round trip is
    // judged.
    ASSERT_EQ(place.Size(), steps.size());
    for (StreamKind kind : {StreamKind::Bytes, StreamKind::Text}) {
      // Each chain goes through both stream kinds, so the kind byte and the steps are checked
      // apart from each other.
      auto decoded = DecodeBegin(EncodeBegin(kind, place));
      ASSERT_TRUE(decoded) << steps.size() << " steps";
      EXPECT_EQ(decoded->kind, kind);
      EXPECT_EQ(decoded->place, place);
      // Compares step by step as well as whole places, so a chain that decodes with its steps
      // merged or reordered still fails here.
      EXPECT_EQ(std::vector<PlaceStep>(decoded->place.begin(), decoded->place.end()), steps);
    }
  }
}

// Writes the value as four bytes, lowest first; for example, 3 becomes 03 00 00 00. The hand-built
// payloads below use this layout.
std::string U32(uint32_t value) {
  std::string out;
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
  return out;
}

TEST(Protocol, BeginRefusesEveryMalformedChain) {
  const TextPlace place{PlaceStep::Member("a"), PlaceStep::Member("bc"), PlaceStep::Sheet("Kosten"),
                        PlaceStep::Cell("A1")};
  std::string payload = EncodeBegin(StreamKind::Bytes, place);
  // Every proper prefix must fail, the empty one included, and so must a single trailing byte: a
  // payload is valid only when it ends exactly after its last step.
  for (size_t size = 0; size < payload.size(); ++size) EXPECT_FALSE(DecodeBegin(payload.substr(0, size))) << size;
  EXPECT_FALSE(DecodeBegin(payload + "x"));

  const std::string text(1, '\1');  // StreamKind::Text
  // This is the valid baseline: a Text kind byte, a count of 1, then a step of kind 2 with number
  // 3. Each bad case below alters one part of it.
  const std::string page = std::string("\x02") + U32(3);
  ASSERT_TRUE(DecodeBegin(text + U32(1) + page));
  const struct {
    const char* what;
    std::string payload;
  } bad[] = {
      {"unknown stream kind", std::string("\x09") + U32(0)},
      {"step kind 0", text + U32(1) + std::string(1, '\0') + U32(3)},
      {"step kind after the last", text + U32(1) + "\x07" + U32(3)},
      {"step kind 255", text + U32(1) + "\xff" + U32(3)},
      {"name longer than the payload", text + U32(1) + "\x01" + U32(5) + "abcd"},
      {"name length beyond 32 bits' reach", text + U32(1) + "\x05" + U32(UINT32_MAX) + "Kosten"},
      {"fewer steps than counted", text + U32(2) + page},
      {"more steps than counted", text + U32(1) + page + page},
      {"a number cut short", text + U32(1) + "\x03" + std::string("\x01\x00", 2)},
      {"notes with a number", text + U32(1) + "\x04" + U32(1)},
      // A step count far beyond the payload fails without allocating for it.
      {"count beyond the payload", text + U32(0x7fffffff) + page},
  };
  // Each of them must decode to nothing rather than to a partial place.
  for (const auto& b : bad) EXPECT_FALSE(DecodeBegin(b.payload)) << b.what;
}

TEST(Protocol, ParserReassemblesFramesFedByteByByte) {
  std::string stream;
  AppendFrame(stream, FrameType::Begin, EncodeBegin(StreamKind::Text, {}));
  AppendFrame(stream, FrameType::Data, "Rechnung");
  AppendFrame(stream, FrameType::End);
  AppendFrame(stream, FrameType::Outcome, std::string(1, '\0'));
  FrameParser parser;
  std::vector<std::pair<FrameType, std::string>> frames;
  for (char byte : stream) {
    // A frame split at any byte must be held until its last byte arrives, so Next is drained after
    // every single byte.
    parser.Feed(std::string_view(&byte, 1));
    while (auto frame = parser.Next()) frames.emplace_back(frame->type, std::string(frame->payload));
  }
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(frames[1], std::make_pair(FrameType::Data, std::string("Rechnung")));
  EXPECT_EQ(frames[2].first, FrameType::End);
  // An Outcome payload of one zero byte decodes to Read.
  EXPECT_EQ(DecodeOutcome(frames[3].second), extract::ReadOutcome::Read);
  EXPECT_FALSE(parser.Broken());
}

TEST(Protocol, ParserBreaksOnUnknownTypesAndOversizedFrames) {
  // The first header carries an unknown type byte with a zero length. The second carries a length
  // of 0xffffffff, beyond any frame the parser accepts.
  for (std::string bad : {std::string("\x63\0\0\0\0", 5), std::string("\x02\xff\xff\xff\xff", 5)}) {
    FrameParser parser;
    parser.Feed(bad);
    EXPECT_FALSE(parser.Next());
    EXPECT_TRUE(parser.Broken());
    std::string good;
    AppendFrame(good, FrameType::End);
    parser.Feed(good);
    // A well-formed End frame fed after the break still yields nothing.
    EXPECT_FALSE(parser.Next());  // broken for good
  }
  // An outcome byte outside the known values and an empty payload both decode to nothing.
  EXPECT_FALSE(DecodeOutcome(std::string(1, '\x40')));
  EXPECT_FALSE(DecodeOutcome(""));
}

}  // namespace
