#pragma once
// Words that a PDF page breaks at a line end with a hyphen, made whole on the line where they
// start. A hyphen at a line end may be one that only breaks the word ("Seiten-/umbrüchen") or a
// real one ("Baden-/Württemberg"); the page cannot tell, so the word is written both ways: joined
// first, where it reads on from the words before it, then as set with its hyphen.
//
//   "die Seiten-"        ->  "die Seitenumbrüchen, Seiten-umbrüchen,"
//   "umbrüchen, und"     ->  "und"
//
// A line ending in a letter and a hyphen (U+002D or U+2010) followed by a line that starts with a
// letter: the word after the hyphen, with the punctuation that hangs on it, moves up to the
// line before; the line it leaves keeps its place (empty when that was all it held), so every
// other line keeps its number. A soft hyphen (U+00AD) at a line end only ever breaks a word: the
// word is joined without it, once.
#include <unicode/unistr.h>

namespace extract::helper {

icu::UnicodeString JoinLineEndHyphens(const icu::UnicodeString& page);

}  // namespace extract::helper
