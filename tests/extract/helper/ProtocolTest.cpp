#include "extract/helper/Protocol.h"

#include <gtest/gtest.h>

using namespace extract::helper;
using extract::StreamKind;
using extract::TextPlace;

namespace {

TEST(Protocol, BeginCarriesEveryPartOfAPlace) {
  TextPlace place;
  place.members = {"briefe.zip", "2026/mahnung.docx", ""};
  place.page = 3;
  place.slide = 7;
  place.sheet = "Kosten";
  place.cell = "B12";
  for (bool notes : {false, true}) {
    place.notes = notes;
    auto decoded = DecodeBegin(EncodeBegin(StreamKind::Text, place));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->kind, StreamKind::Text);
    EXPECT_EQ(decoded->place, place);
  }
}

TEST(Protocol, BeginRejectsEveryTruncationAndTrailingBytes) {
  const TextPlace place{.members = {"a", "bc"}, .sheet = "Kosten", .cell = "A1"};
  std::string payload = EncodeBegin(StreamKind::Bytes, place);
  for (size_t size = 0; size < payload.size(); ++size) EXPECT_FALSE(DecodeBegin(payload.substr(0, size))) << size;
  EXPECT_FALSE(DecodeBegin(payload + "x"));
  std::string badKind = payload;
  badKind[0] = 9;
  EXPECT_FALSE(DecodeBegin(badKind));
  std::string badNotes = payload;
  badNotes[9] = 2;  // after the kind, page and slide: the notes flag is 0 or 1
  EXPECT_FALSE(DecodeBegin(badNotes));
  // A member count far beyond the payload fails without allocating for it.
  std::string many = EncodeBegin(StreamKind::Text, {});
  many.resize(many.size() - 4);
  many += std::string("\xff\xff\xff\x7f", 4);
  EXPECT_FALSE(DecodeBegin(many));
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
    parser.Feed(std::string_view(&byte, 1));
    while (auto frame = parser.Next()) frames.emplace_back(frame->type, std::string(frame->payload));
  }
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_EQ(frames[1], std::make_pair(FrameType::Data, std::string("Rechnung")));
  EXPECT_EQ(frames[2].first, FrameType::End);
  EXPECT_EQ(DecodeOutcome(frames[3].second), extract::ReadOutcome::Read);
  EXPECT_FALSE(parser.Broken());
}

TEST(Protocol, ParserBreaksOnUnknownTypesAndOversizedFrames) {
  for (std::string bad : {std::string("\x63\0\0\0\0", 5), std::string("\x02\xff\xff\xff\xff", 5)}) {
    FrameParser parser;
    parser.Feed(bad);
    EXPECT_FALSE(parser.Next());
    EXPECT_TRUE(parser.Broken());
    std::string good;
    AppendFrame(good, FrameType::End);
    parser.Feed(good);
    EXPECT_FALSE(parser.Next());  // broken for good
  }
  EXPECT_FALSE(DecodeOutcome(std::string(1, '\x40')));
  EXPECT_FALSE(DecodeOutcome(""));
}

}  // namespace
