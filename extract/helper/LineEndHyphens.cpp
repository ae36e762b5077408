#include "extract/helper/LineEndHyphens.h"

#include <unicode/uchar.h>

#include "extract/NormalText.h"

namespace extract::helper {
namespace {

constexpr UChar32 kHyphenMinus = 0x2D;
constexpr UChar32 kHyphen = 0x2010;
constexpr UChar32 kSoftHyphen = 0xAD;

bool IsLetter(UChar32 c) { return u_hasBinaryProperty(c, UCHAR_ALPHABETIC) || IsSpacingAccent(static_cast<char32_t>(c)); }

bool IsHyphen(UChar32 c) { return c == kHyphenMinus || c == kHyphen; }

// What a word is made of: letters, their marks and accents, digits, and hyphens inside it.
bool IsWordPart(UChar32 c) {
  return IsLetter(c) || u_isdigit(c) || u_getCombiningClass(c) != 0 || u_charType(c) == U_NON_SPACING_MARK ||
         IsHyphen(c);
}

int32_t EndWithoutSpace(const icu::UnicodeString& text, int32_t start, int32_t end) {
  while (end > start && u_isUWhiteSpace(text.char32At(text.moveIndex32(end, -1)))) end = text.moveIndex32(end, -1);
  return end;
}

int32_t StartWithoutSpace(const icu::UnicodeString& text, int32_t start, int32_t end) {
  while (start < end && u_isUWhiteSpace(text.char32At(start))) start = text.moveIndex32(start, 1);
  return start;
}

// The line page[start, end) followed by the line page[end + 1, nextEnd): where the first ends in a
// word broken by a hyphen and the second starts with its rest, appends the first with the word
// made whole to out and returns where the second goes on (after the word and the space after
// it); else returns -1 and appends nothing.
int32_t JoinBrokenWord(const icu::UnicodeString& page, int32_t start, int32_t end, int32_t nextEnd,
                       icu::UnicodeString& out) {
  const int32_t lineEnd = EndWithoutSpace(page, start, end);
  if (lineEnd == start) return -1;
  const int32_t hyphenAt = page.moveIndex32(lineEnd, -1);
  const UChar32 hyphen = page.char32At(hyphenAt);
  if (!IsHyphen(hyphen) && hyphen != kSoftHyphen) return -1;
  if (hyphenAt == start || !IsLetter(page.char32At(page.moveIndex32(hyphenAt, -1)))) return -1;
  int32_t wordStart = hyphenAt;
  while (wordStart > start && IsWordPart(page.char32At(page.moveIndex32(wordStart, -1))))
    wordStart = page.moveIndex32(wordStart, -1);

  const int32_t restStart = StartWithoutSpace(page, end + 1, nextEnd);
  if (restStart == nextEnd || !IsLetter(page.char32At(restStart))) return -1;
  int32_t restEnd = restStart;
  while (restEnd < nextEnd && IsWordPart(page.char32At(restEnd))) restEnd = page.moveIndex32(restEnd, 1);
  while (IsHyphen(page.char32At(page.moveIndex32(restEnd, -1)))) restEnd = page.moveIndex32(restEnd, -1);
  int32_t tokenEnd = restEnd;  // the punctuation that hangs on the word
  while (tokenEnd < nextEnd && !u_isUWhiteSpace(page.char32At(tokenEnd))) tokenEnd = page.moveIndex32(tokenEnd, 1);

  out.append(page, start, hyphenAt - start).append(page, restStart, tokenEnd - restStart);
  if (hyphen != kSoftHyphen)
    out.append(u' ')
        .append(page, wordStart, hyphenAt - wordStart)
        .append(hyphen)
        .append(page, restStart, tokenEnd - restStart);
  return StartWithoutSpace(page, tokenEnd, nextEnd);
}

bool HasLineEndHyphen(const icu::UnicodeString& page) {
  for (int32_t at = 0; (at = page.indexOf(u'\n', at)) >= 0; ++at) {
    int32_t before = at;
    while (before > 0 && (page.charAt(before - 1) == u' ' || page.charAt(before - 1) == u'\t')) --before;
    if (before > 0) {
      const UChar c = page.charAt(before - 1);
      if (IsHyphen(c) || c == kSoftHyphen) return true;
    }
  }
  return false;
}

}  // namespace

icu::UnicodeString JoinLineEndHyphens(const icu::UnicodeString& page) {
  if (!HasLineEndHyphen(page)) return page;
  icu::UnicodeString out(page.length() + page.length() / 16, 0, 0);  // room for the words written twice
  int32_t start = 0;  // where the rest of the current line begins
  for (int32_t end; (end = page.indexOf(u'\n', start)) >= 0;) {
    int32_t nextEnd = page.indexOf(u'\n', end + 1);
    if (nextEnd < 0) nextEnd = page.length();
    const int32_t nextStart = JoinBrokenWord(page, start, end, nextEnd, out);
    if (nextStart < 0) out.append(page, start, end - start);
    out.append(u'\n');
    start = nextStart < 0 ? end + 1 : nextStart;
  }
  out.append(page, start, page.length() - start);
  return out;
}

}  // namespace extract::helper
