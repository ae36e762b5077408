// The one normal form of document text (extract/NormalText.h) and the emitter of the office
// readers, which hands long paragraphs on in pieces that must come out as the whole would.
#include "extract/NormalText.h"

#include <gtest/gtest.h>

#include <string>

#include "RecordingSink.h"
#include "extract/TextEmitter.h"

namespace {

using extract::NormalText;

TEST(NormalText, SpacingAccentsJoinTheirLetter) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      // As older TeX fonts set them: the accent before its letter.
      {"gr\u00A8o\u00DFe", "gr\u00F6\u00DFe"},            // gr¨oße
      {"f\u00A8ur M\u00A8unchen", "f\u00FCr M\u00FCnchen"},
      {"na\u00A8\u0131ve", "na\u00EFve"},                 // ¨ı: the dotless i of "\"\i"
      {"H\u02CBan Th\u02C6e\u00B4 Th\u02CBanh", "H\u00E0n Th\u1EBF Th\u00E0nh"},  // two accents on one letter
      {"\u02C7Cech \u02DAAngstr\u00A8om \u02DDo \u02D9z \u00B8c \u02DCn \u02D8a \u02C9e \u00AFo \u02CAe",
       "\u010Cech \u00C5ngstr\u00F6m \u0151 \u017C \u00E7 \u00F1 \u0103 \u0113 \u014D \u00E9"},
      // After the letter where the letter after it takes no such accent (ß, s), as TeX's \c on a
      // capital, or at the end of a word.
      {"Gro\u00A8sse", "Gr\u00F6sse"},
      {"u\u02DB a", "\u0173 a"},
      // An accent that makes no letter stays: alone, beside a digit or a sign, doubled.
      {"das Zeichen \u00A8 allein", "das Zeichen \u00A8 allein"},
      {"\u2018\u02DC\u2019 (\u02DA) 1\u00B42", "\u2018\u02DC\u2019 (\u02DA) 1\u00B42"},
      {"\u00A8\u00A8D", "\u00A8\u00A8D"},
      // The ASCII grave is code's backquote: never joined.
      {"\\lccode`I x=`date`", "\\lccode`I x=`date`"},
      // Soft hyphens dropped, decomposed letters composed, bytes that are no UTF-8 replaced.
      {"Ver\u00ADsicherung Gro\u0308\u00DFe", "Versicherung Gr\u00F6\u00DFe"},
      {"a\xFF" "b", "a\uFFFD" "b"},
  };
  for (const Case& c : cases) EXPECT_EQ(NormalText(std::string_view(c.in)), c.out) << c.in;
}

// Every cut NormalCut offers gives, part by part, what the whole gives.
TEST(NormalText, PartsCutWhereNormalCutSaysComeOutAsTheWhole) {
  const std::string text =
      "gr\u00A8o\u00DFe x Gro\u00A8sse ab Ver\u00ADsi Th\u02C6e\u00B4 o\u0308 \u00A8u1 na\u00A8\u0131ve yz";
  const std::string whole = NormalText(text);
  for (size_t end = 1; end <= text.size(); ++end) {
    const std::string_view head(text.data(), end);
    const size_t cut = extract::NormalCut(head);
    if (cut == 0) continue;
    ASSERT_LT(static_cast<unsigned char>(head[cut]), 0x80);
    ASSERT_LT(static_cast<unsigned char>(head[cut - 1]), 0x80);
    EXPECT_EQ(NormalText(head.substr(0, cut)) + NormalText(text.substr(cut)), whole) << "cut at " << cut;
  }
}

// A paragraph beyond 64 KiB goes out in pieces; the accents at every cut still join.
TEST(TextEmitter, LongParagraphsComeOutAsTheWholeWould) {
  std::string paragraph;
  std::string expected;
  while (paragraph.size() < 300 * 1024) {
    paragraph += "gr\u00A8o\u00DFe M\u00A8unchen Ver\u00ADsicherung o\u0308 ";
    expected += "gr\u00F6\u00DFe M\u00FCnchen Versicherung \u00F6 ";
  }
  RecordingSink sink;
  extract::TextEmitter out(sink);
  // Handed in pieces of 7 bytes, so that pieces end inside characters and between accent and letter.
  for (size_t at = 0; at < paragraph.size(); at += 7) out.Add(std::string_view(paragraph).substr(at, 7));
  out.Break();
  out.End();
  ASSERT_EQ(sink.streams.size(), 1u);
  EXPECT_EQ(sink.streams[0].data, expected + "\n");
}

}  // namespace
