#pragma once
// The shared number reader: the value of the leading number of a text. "." is the decimal point
// whatever the locale; "&H" and "&O" introduce hexadecimal and octal integers; blanks (space, tab,
// line breaks) are skipped wherever they stand; an exponent E or D may follow. 0 for a text
// without a number; a number beyond the range of a double gives the largest double of its sign.
#include <string_view>

double LeadingNumber(std::string_view text);

// Rounds to the nearest whole number, halves to the even neighbour (the system's conversion rule).
long long RoundHalfEven(double value);
