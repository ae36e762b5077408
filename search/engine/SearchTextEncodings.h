#pragma once
// How the contained text of a search becomes search bytes in the modes other than normal text.
// Texts are Windows-1252 byte strings, one byte per character.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The text in 16-bit little-endian form: for every character the low and then the high byte of
// its code unit (Windows-1252 bytes are first turned into their Unicode characters, so "€" gives
// AC 20). "Ab" gives 41 00 62 00.
std::string ToUnicodeBytes(std::string_view text);

// The bytes of a ";"-separated list of values, hexadecimal (HexValue) or decimal
// (LeadingNumber). Empty items are skipped; each value is rounded, halves to the even neighbour;
// values outside 0..255 are dropped without a message.
std::string ParseValueList(std::string_view text, bool hexadecimal);

// A value list given in UTF-8 (the window's line, the command line) as the Windows-1252 text that
// ParseValueList reads. Every character stays one character: one the code page lacks, and a byte
// that is not UTF-8, becomes "?", a non-digit like the character itself, so it still counts in its
// piece (hexadecimal 4Ω1 is 4, 0, 1; decimal Ω reads as 0) instead of vanishing.
std::string ValueListText(std::string_view utf8);

// Splits the text at the separator that is its own first character. The items go to slots 1 to
// n of items (slot 0 exists and stays empty); every piece is an item, the empty ones included.
// With trim, each item loses its leading and trailing blanks. Returns n (0 when the text has no
// character after the separator).
int32_t SplitList(std::string_view text, bool trim, std::vector<std::string>& items);

// The value of a hexadecimal text: trimmed of blanks and read digit by digit from the left, where
// every character other than 0-9, A-F and a-f counts as the digit 0 (so 0x41 and &H41 give 65).
double HexValue(std::string_view text);
