// The client takes every frame the framing allows whole: a Begin of kMaxPayload bytes comes in one
// message, header and all.
#include <gtest/gtest.h>

#include "CollectingSink.h"
#include "extract/helper/HelperClient.h"

using extract::Format;
using extract::ReadOutcome;
using extract::helper::HelperClient;
using extract::helper::kMaxPayload;

namespace {

TEST(HelperClient, TakesTheWidestFrameWhole) {
  HelperClient client(WIDE_FRAME_HELPER_PATH);
  for (int request = 0; request < 2; ++request) {
    SCOPED_TRACE("request " + std::to_string(request + 1));
    CollectingSink sink;
    ASSERT_EQ(client.ReadDocument(0, Format::OfficeOpenXml, {}, sink), ReadOutcome::Read);
    ASSERT_EQ(sink.streams.size(), 1u);
    EXPECT_TRUE(sink.streams[0].ended);
    const std::string_view sheet = sink.streams[0].place.Name(extract::PlaceKind::Sheet);
    EXPECT_GT(sheet.size(), kMaxPayload - 64);
    EXPECT_EQ(sheet.find_first_not_of('S'), std::string::npos);
  }
}

}  // namespace
