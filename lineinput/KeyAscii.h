#pragma once
// Character codes of typed keys as the line input hands them to its host: a character of the
// Windows-1252 code page is its byte (so Ä is 196, ü 252, € 128); any other character of the
// basic multilingual plane is its UTF-16 code unit (always above 255), and a character beyond it
// is 0xFFFD. Control keys keep their ASCII codes (8 backspace, 13 enter, 22 Ctrl+V ...).
#include <cstdint>

short KeyAsciiFromCodePoint(char32_t cp);
char32_t CodePointFromKeyAscii(short keyAscii);
