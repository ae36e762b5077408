#pragma once
// The Unicode data the contained text needs, from ICU: canonical normalization and simple case
// folding. Only the search text is prepared with it; file contents are never converted.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace unicodedata {

// The code points of a UTF-8 text, or nothing when it is not valid UTF-8.
std::optional<std::u32string> Decode(std::string_view utf8);

// The canonical composition (NFC) or decomposition (NFD) of a text.
std::u32string Composed(const std::u32string& text);
std::u32string Decomposed(const std::u32string& text);

// True when normalization leaves the character as it is (the Kelvin sign K, which both forms
// replace by K, is not).
bool StableComposed(char32_t cp);
bool StableDecomposed(char32_t cp);

// The simple case folding of a character (CaseFolding.txt, status C and S).
char32_t SimpleFold(char32_t cp);

// Every character that folds to what cp folds to, cp included, in ascending order; an ASCII
// character pairs with ASCII characters only (so "k" does not take in the Kelvin sign, nor "s"
// the long s), as the code page's own pairs do.
std::vector<char32_t> CaseVariants(char32_t cp);

}  // namespace unicodedata
