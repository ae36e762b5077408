#pragma once
// The user's number separators, read off the number 1000 formatted as "0,000.0" under the locale
// (for example "1.000,0"): character 6 is the decimal separator and character 2 the thousands
// separator. True when the formatted text had exactly 7 characters; the two characters are
// handed out whatever the result.
#include <string>

bool LocaleNumberSeparators(std::string& decimalSeparator, std::string& thousandsSeparator);
