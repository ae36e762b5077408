#include "extract/helper/PageText.h"

#include <gtest/gtest.h>

#include "CollectingSink.h"
#include "extract/helper/Protocol.h"

using extract::helper::PageText;

namespace {

TEST(PageText, FoldsLigaturesDropsSoftHyphensAndComposes) {
  struct Case {
    std::u16string in;
    std::string out;
  };
  const Case cases[] = {
      {u"\uFB00\uFB01\uFB02\uFB03\uFB04\uFB05\uFB06", "fffiflffifflstst"},
      {u"Ver\u00ADsicherung", "Versicherung"},
      {u"Gro\u0308\u00DFe", "Größe"},           // decomposed umlaut composed
      {u"\U0001D400 " + std::u16string(1, char16_t(0xD800)) + u"x", "\U0001D400 \uFFFDx"},  // lone surrogate
      {u"\uFB01\u0308", "f\u00EF"},               // folded first, then composed
  };
  for (const Case& c : cases) {
    PageText page;
    page.AppendUtf16(c.in);
    EXPECT_EQ(page.TakeComposed(), c.out);
  }
}

TEST(PageText, WhiteSpaceAloneIsNoText) {
  PageText page;
  page.AppendUtf16(u" \n\u00A0\t\u00AD");
  EXPECT_FALSE(page.HasText());
  page.Append(U'x');
  EXPECT_TRUE(page.HasText());
  page.TakeComposed();
  EXPECT_FALSE(page.HasText());
}

TEST(PageText, LongStreamsArePiecesCutBetweenCharacters) {
  // "ö" is two bytes; an odd start puts a character across every 64 KiB boundary.
  std::string text = "x";
  while (text.size() < 3 * extract::helper::kMaxPiece) text += "ö";
  CollectingSink sink;
  ASSERT_TRUE(extract::helper::SendTextStream(sink, {}, text));
  ASSERT_EQ(sink.streams.size(), 1u);
  EXPECT_EQ(sink.streams[0].text, text);
  EXPECT_GE(sink.pieces.size(), 4u);
  size_t offset = 0;
  for (size_t size : sink.pieces) {
    EXPECT_LE(size, extract::helper::kMaxPiece);
    offset += size;
    if (offset < text.size()) {
      EXPECT_NE(static_cast<unsigned char>(text[offset]) & 0xC0, 0x80);
    }
  }
}

}  // namespace
