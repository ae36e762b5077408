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

// A word broken at a line end is whole on the line where it starts, joined and as set; the line
// it came from keeps its place, so later lines keep their numbers.
TEST(PageText, WordsBrokenAtALineEndAreWholeOnTheirFirstLine) {
  struct Case {
    std::u16string in;
    std::string out;
  };
  const Case cases[] = {
      {u"die Seiten-\numbr\u00FCchen sind\nweiter", "die Seitenumbrüchen Seiten-umbrüchen\nsind\nweiter"},
      {u"in Baden-\nW\u00FCrttemberg.\n", "in BadenWürttemberg. Baden-Württemberg.\n\n"},
      // Punctuation hanging on the word moves with it; hyphens inside the word stay.
      {u"(Max-Planck-\nInstitut), M\u00FCnchen", "(Max-PlanckInstitut), Max-Planck-Institut),\nMünchen"},
      {u"con-  \n  figuration file", "configuration con-figuration\nfile"},
      {u"Baden\u2010\nW\u00FCrttemberg", "BadenWürttemberg Baden\u2010Württemberg\n"},
      // A word broken again at its own end keeps that hyphen at the end.
      {u"con-\nfiguration-\nfile", "configuration- con-figuration-\n\nfile"},
      // A soft hyphen only ever breaks a word.
      {u"Ver\u00AD\nsicherung zahlt", "Versicherung\nzahlt"},
      // Spacing accents on either side of the break still join their letters.
      {u"au\u00DFer-\nordentlich gr\u00A8o-\n\u00DFer", "außerordentlich außer-ordentlich\ngrößer grö-ßer\n"},
      // No word on one side: a dash, a number, a hyphen alone, the last line.
      {u"Seite 3 -\nweiter", "Seite 3 -\nweiter"},
      {u"ISO-\n8859", "ISO-\n8859"},
      {u"-\nx", "-\nx"},
      {u"Ende-", "Ende-"},
      {u"Wort-\n\nneu", "Wort-\n\nneu"},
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
