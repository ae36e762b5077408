#include "extract/NormalText.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <optional>

namespace extract {
namespace {

constexpr UChar32 kSoftHyphen = 0xAD;

// Each spacing accent and the combining mark it stands for.
struct Accent {
  UChar32 spacing;
  UChar32 mark;
};
constexpr Accent kAccents[] = {
    {0x00A8, 0x0308},  // ¨ diaeresis
    {0x00AF, 0x0304},  // ¯ macron
    {0x00B4, 0x0301},  // ´ acute
    {0x00B8, 0x0327},  // ¸ cedilla
    {0x02C6, 0x0302},  // ˆ circumflex
    {0x02C7, 0x030C},  // ˇ caron
    {0x02C9, 0x0304},  // ˉ macron
    {0x02CA, 0x0301},  // ˊ acute
    {0x02CB, 0x0300},  // ˋ grave
    {0x02D8, 0x0306},  // ˘ breve
    {0x02D9, 0x0307},  // ˙ dot above
    {0x02DA, 0x030A},  // ˚ ring above
    {0x02DB, 0x0328},  // ˛ ogonek
    {0x02DC, 0x0303},  // ˜ tilde
    {0x02DD, 0x030B},  // ˝ double acute
};

UChar32 MarkOf(UChar32 c) {
  if (c < 0xA8 || c > 0x2DD) return 0;
  for (const Accent& a : kAccents)
    if (a.spacing == c) return a.mark;
  return 0;
}

const icu::Normalizer2* Nfc() {
  UErrorCode status = U_ZERO_ERROR;
  static const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  return nfc;
}

// The letter that mark joins with base to one precomposed letter: base itself, or for a dotless
// ı or ȷ (TeX's "\"\i") its dotted letter.
std::optional<UChar32> Joining(const icu::Normalizer2& nfc, UChar32 base, UChar32 mark) {
  if (nfc.composePair(base, mark) >= 0) return base;
  if (base == 0x131 && nfc.composePair('i', mark) >= 0) return UChar32('i');
  if (base == 0x237 && nfc.composePair('j', mark) >= 0) return UChar32('j');
  return std::nullopt;
}

bool NeedsJoining(const UChar* text, int32_t length) {
  for (int32_t i = 0; i < length; ++i)
    if (text[i] == kSoftHyphen || MarkOf(text[i])) return true;
  return false;
}

// Soft hyphens dropped, spacing accents turned into the combining mark after their letter; the
// text between them is copied whole.
icu::UnicodeString JoinAccents(const icu::UnicodeString& text, const icu::Normalizer2& nfc) {
  icu::UnicodeString out(text.length(), 0, 0);
  const UChar* chars = text.getBuffer();
  const int32_t length = text.length();
  int32_t copied = 0;
  for (int32_t i = 0; i < length; ++i) {
    const UChar c = chars[i];  // the accents and the soft hyphen are single code units
    const UChar32 mark = c == kSoftHyphen ? 0 : MarkOf(c);
    if (c != kSoftHyphen && !mark) continue;
    out.append(text, copied, i - copied);
    copied = i + 1;
    if (!mark) continue;
    if (i + 1 < length) {
      const UChar32 next = text.char32At(i + 1);
      if (std::optional<UChar32> letter = Joining(nfc, next, mark)) {
        out.append(*letter).append(mark);
        copied = i + 1 + U16_LENGTH(next);
        i = copied - 1;
        continue;
      }
    }
    // The letter before, past the marks that follow it.
    int32_t base = out.length();
    while (base > 0) {
      base = out.moveIndex32(base, -1);
      if (u_getCombiningClass(out.char32At(base)) == 0) break;
    }
    if (base < out.length()) {
      const UChar32 before = out.char32At(base);
      if (std::optional<UChar32> letter = Joining(nfc, before, mark)) {
        if (*letter != before) out.replace(base, U16_LENGTH(before), *letter);
        out.append(mark);
        continue;
      }
    }
    out.append(c);
  }
  out.append(text, copied, length - copied);
  return out;
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::string NormalText(const icu::UnicodeString& text) {
  std::string out;
  const icu::Normalizer2* nfc = Nfc();
  if (!nfc) {
    text.toUTF8String(out);
    return out;
  }
  icu::UnicodeString joined;
  const icu::UnicodeString* source = &text;
  if (NeedsJoining(text.getBuffer(), text.length())) {
    joined = JoinAccents(text, *nfc);
    source = &joined;
  }
  UErrorCode status = U_ZERO_ERROR;
  if (!nfc->isNormalized(*source, status)) {
    status = U_ZERO_ERROR;
    icu::UnicodeString composed = nfc->normalize(*source, status);
    if (U_SUCCESS(status)) {
      composed.toUTF8String(out);
      return out;
    }
  }
  source->toUTF8String(out);
  return out;
}

std::string NormalText(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  return NormalText(icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size()))));
}

bool IsSpacingAccent(char32_t cp) { return MarkOf(static_cast<UChar32>(cp)) != 0; }

size_t NormalCut(std::string_view text) {
  for (size_t at = text.size(); at-- > 1;)
    if (static_cast<unsigned char>(text[at]) < 0x80 && static_cast<unsigned char>(text[at - 1]) < 0x80) return at;
  return 0;
}

void WarmNormalText() { NormalText(std::string_view("Gro\xCC\x88\xC3\x9F" "e gr\xC2\xA8oi\xC2\xAD" "e")); }

}  // namespace extract
