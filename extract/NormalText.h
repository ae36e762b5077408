#pragma once
// The one form in which the text of every document is handed on, whichever reader found it: soft
// hyphens dropped, spacing accents that stand beside a letter joined with it, and the whole
// composed (NFC). Fonts without accented letters (TeX's OT1) set an accent as a glyph of its own,
// so the text layer of such a PDF holds "gr¨oße" where the page shows "größe".
#include <cstddef>
#include <string>
#include <string_view>

#include <unicode/unistr.h>

namespace extract {

// The normal form of text, as UTF-8; a byte that is no UTF-8 becomes U+FFFD.
//
// A spacing accent (¨ ´ ˆ ˜ ¸ ˇ ˘ ˙ ˚ ˝ ˛ ¯ and the modifier letters ˉ ˊ ˋ) joins the letter
// after it, where TeX puts the letter it sets an accent on, or else the letter before it; only
// where the two make one precomposed letter ("¨o" ö, "¨ı" ï, "ˆe´" ế), so an accent between
// spaces or beside a digit stays. The ASCII grave "`" never joins here: in text it is mostly the
// backquote of TeX and shell code (\lccode`I, `date`); a PDF's page text hands a grave that the
// page draws over a letter on as ˋ.
std::string NormalText(std::string_view utf8);
std::string NormalText(const icu::UnicodeString& text);

// Whether cp is one of the spacing accents that NormalText joins with a letter.
bool IsSpacingAccent(char32_t cp);

// The last place (1 to size - 1) at which UTF-8 text may be cut so that the two parts normalised
// one by one give what the whole gives: between two ASCII characters, where neither soft hyphens,
// accents nor composition reach across. 0 when there is none.
size_t NormalCut(std::string_view text);

// Loads the normalization data, before a sandbox closes the door to files.
void WarmNormalText();

}  // namespace extract
