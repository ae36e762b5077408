#include "extract/helper/LineEndHyphens.h"

#include <unicode/uchar.h>

#include <vector>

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

std::vector<icu::UnicodeString> Lines(const icu::UnicodeString& page) {
  std::vector<icu::UnicodeString> lines;
  int32_t start = 0;
  for (int32_t end; (end = page.indexOf(u'\n', start)) >= 0; start = end + 1) lines.emplace_back(page, start, end - start);
  lines.emplace_back(page, start);
  return lines;
}

int32_t EndWithoutSpace(const icu::UnicodeString& line) {
  int32_t end = line.length();
  while (end > 0 && u_isUWhiteSpace(line.char32At(line.moveIndex32(end, -1)))) end = line.moveIndex32(end, -1);
  return end;
}

int32_t StartWithoutSpace(const icu::UnicodeString& line, int32_t at) {
  while (at < line.length() && u_isUWhiteSpace(line.char32At(at))) at = line.moveIndex32(at, 1);
  return at;
}

// Joins lines[i] with the word that starts lines[i + 1]; false where lines[i] ends in no broken word.
bool JoinBrokenWord(icu::UnicodeString& line, icu::UnicodeString& next) {
  const int32_t end = EndWithoutSpace(line);
  if (end == 0) return false;
  const int32_t hyphenAt = line.moveIndex32(end, -1);
  const UChar32 hyphen = line.char32At(hyphenAt);
  if (!IsHyphen(hyphen) && hyphen != kSoftHyphen) return false;
  if (hyphenAt == 0 || !IsLetter(line.char32At(line.moveIndex32(hyphenAt, -1)))) return false;
  int32_t wordStart = hyphenAt;
  while (wordStart > 0 && IsWordPart(line.char32At(line.moveIndex32(wordStart, -1))))
    wordStart = line.moveIndex32(wordStart, -1);

  const int32_t restStart = StartWithoutSpace(next, 0);
  if (restStart == next.length() || !IsLetter(next.char32At(restStart))) return false;
  int32_t restEnd = restStart;
  while (restEnd < next.length() && IsWordPart(next.char32At(restEnd))) restEnd = next.moveIndex32(restEnd, 1);
  while (IsHyphen(next.char32At(next.moveIndex32(restEnd, -1)))) restEnd = next.moveIndex32(restEnd, -1);
  int32_t tokenEnd = restEnd;  // the punctuation that hangs on the word
  while (tokenEnd < next.length() && !u_isUWhiteSpace(next.char32At(tokenEnd))) tokenEnd = next.moveIndex32(tokenEnd, 1);

  const icu::UnicodeString head(line, wordStart, hyphenAt - wordStart);
  const icu::UnicodeString rest(next, restStart, restEnd - restStart);
  const icu::UnicodeString tail(next, restEnd, tokenEnd - restEnd);
  icu::UnicodeString joined(line, 0, hyphenAt);
  joined.append(rest).append(tail);
  if (hyphen != kSoftHyphen) joined.append(u' ').append(head).append(hyphen).append(rest).append(tail);
  line = std::move(joined);
  next.remove(0, StartWithoutSpace(next, tokenEnd));
  return true;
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
  std::vector<icu::UnicodeString> lines = Lines(page);
  bool changed = false;
  for (size_t i = 0; i + 1 < lines.size(); ++i) changed |= JoinBrokenWord(lines[i], lines[i + 1]);
  if (!changed) return page;
  icu::UnicodeString out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out.append(u'\n');
    out.append(lines[i]);
  }
  return out;
}

}  // namespace extract::helper
