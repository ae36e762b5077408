#pragma once
// Letter case of file names and paths. Names on Linux are UTF-8 bytes (or any bytes): valid UTF-8
// sequences are folded by their characters (ASCII, Latin-1, Latin Extended-A, Greek, Cyrillic).
// Upper and Lower keep every other byte as it is, so no name is ever mangled; comparisons without
// regard to case fold such a byte by the Windows-1252 letter pairs, as the system's code page would.
#include <string>
#include <string_view>

namespace namecase {

char32_t UpperCodePoint(char32_t cp);
// The inverse of UpperCodePoint (the later of two small letters wins: σ over the final ς).
char32_t LowerCodePoint(char32_t cp);

// Decodes one unit at s[i]: a valid UTF-8 character, or a single byte (returned as 0xDC00 + byte so
// that it never equals a real character). Advances i.
char32_t NextUnit(std::string_view s, size_t& i);
// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t cp);

// The upper-case and lower-case forms of a name or path, UTF-8 aware, other bytes kept.
std::string Upper(std::string_view s);
std::string Lower(std::string_view s);

// The one folding rule for names compared without regard to case: the unit at s[i] in upper case,
// a valid UTF-8 character by UpperCodePoint, any other byte by its Windows-1252 pair (as
// 0xDC00 + byte, so that it never equals a real character). Advances i.
char32_t FoldedUnit(std::string_view s, size_t& i);
// A key whose exact (byte) order and equality are those of CompareNoCase: for sorted arrays and
// lookups that compare many times.
std::string FoldKey(std::string_view s);

// Case-insensitive equality and order: unit by unit of FoldedUnit.
bool EqualNoCase(std::string_view a, std::string_view b);
int CompareNoCase(std::string_view a, std::string_view b);

}  // namespace namecase
