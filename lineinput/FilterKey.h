#pragma once
// The key filters of the line input's text editors, chosen by TextBoxStyle (0 none, 1 upper
// case, 2 upper-case letters, 3 ... without umlauts, 4 lower case, 5 lower-case letters, 6 ...
// without umlauts, 7 number with exponent, 8 date and time, 9 characters of the mask, 10
// hexadecimal digits, 11 whole number, 12 number with the locale's separators, 13 time, 14
// upper-case letters and digits, 15 hexadecimal literal; others none).
// A filter sees one character only: it keeps it, replaces it, or refuses it by setting the code
// to 0. Refusing filters let the control keys 3, 8, 9, 13, 22 and 24 through.
#include <string>

// KeyAscii: a code as KeyAscii.h defines it, changed in place. mask: UTF-8; "*" allows all.
// True when the code is not 0 afterwards (style 0: always true).
bool FilterKey(short& KeyAscii, int style, const std::string& mask);
