#pragma once
// The keys that the column sort compares: cell texts read as dates, sizes, numbers or durations.
// QtCore only.
#include <cstdint>
#include <string>
#include <string_view>

#include <QString>

// Whole seconds of a duration "h:m:s", "m:s" or "s" (parts trimmed, each its leading number
// rounded half to even); any other number of parts gives 0.
int32_t TimeTextToSeconds(std::string_view text);
int32_t TimeTextToSeconds(const QString& text);

// A date and time as days since 30 December 1899 (fraction: time of day); 0 for a text that is no
// date. Day first ("31-12-2004  23:59:59", "31.12.2004 23:59"), ISO year first ("2004-12-31"),
// month first only for "/" under a locale that writes the month first; a time alone is a time of
// the zero date.
double DateKey(const QString& text);

// A formatted number: thousands separators removed, the decimal separator read as ".", "%"
// removed; then its leading number.
double SizeKey(const QString& text, const QString& decimalSeparator, const QString& thousandsSeparator);

// The leading number of a text.
double NumberKey(const QString& text);
