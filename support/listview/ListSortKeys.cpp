/*
 * Turns cell texts into numeric sort keys: durations into seconds, dates into day counts with a
 * time-of-day fraction, and formatted sizes or numbers into their leading number. ListSort
 * compares the keys these functions return.
 */
#include "support/listview/ListSortKeys.h"

#include <algorithm>
#include <cmath>

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

#include "support/LeadingNumber.h"
#include "support/SplitText.h"

int32_t TimeTextToSeconds(std::string_view text) {
  std::vector<std::string> parts = SplitText(text, ":", 0, true, false);
  // Parts start at slot 1, so count is the number of parts, and they fill v from the right; e.g.
  // "5:30" gives v = {0, 5, 30} and 330 seconds.
  const size_t count = parts.size() - 1;
  long long v[3] = {0, 0, 0};
  if (count >= 1 && count <= 3) {
    for (size_t i = 0; i < count; ++i) v[3 - count + i] = RoundHalfEven(LeadingNumber(parts[i + 1]));
  }
  // Large parts must not overflow the 32-bit result.
  double seconds = static_cast<double>(v[0]) * 3600.0 + static_cast<double>(v[1]) * 60.0 + static_cast<double>(v[2]);
  seconds = std::clamp(seconds, -2147483648.0, 2147483647.0);
  return static_cast<int32_t>(seconds);
}

int32_t TimeTextToSeconds(const QString& text) { return TimeTextToSeconds(text.toStdString()); }

namespace {

int TwoDigitYear(int y, int digits) {
  if (digits > 2) return y;
  // Years of one or two digits below 30 become 20xx and the rest 19xx: 29 gives 2029, 30 gives
  // 1930.
  return y < 30 ? 2000 + y : 1900 + y;
}

bool MonthFirstLocale() {
  QString f = QLocale().dateFormat(QLocale::ShortFormat);
  int m = f.indexOf(QLatin1Char('M')), d = f.indexOf(QLatin1Char('d'));
  // The locale's short date format decides; a format such as "M/d/yy" has M before d.
  return m >= 0 && d >= 0 && m < d;
}

}  // namespace

namespace {

// Seconds of a time of day, -1 when the parts are out of range.
int DaySeconds(const QRegularExpressionMatch& m, int first) {
  int h = m.captured(first).toInt(), mi = m.captured(first + 1).toInt();
  int s = m.capturedLength(first + 2) ? m.captured(first + 2).toInt() : 0;
  return h > 23 || mi > 59 || s > 59 ? -1 : h * 3600 + mi * 60 + s;
}

}  // namespace

double DateKey(const QString& text) {
  static const QRegularExpression dateTime(QStringLiteral(
      R"(^(\d{1,4})([-./])(\d{1,2})\2(\d{1,4})\.?(?:(?:\s+|T)(\d{1,2})[:.](\d{1,2})(?:[:.](\d{1,2}))?)?$)"));
  static const QRegularExpression timeOnly(QStringLiteral(R"(^(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?$)"));
  const QString t = text.trimmed();
  const QDate zero(1899, 12, 30);
  QRegularExpressionMatch m = timeOnly.match(t);
  if (m.hasMatch()) {
    int s = DaySeconds(m, 1);
    return s < 0 ? 0 : s / 86400.0;
  }
  m = dateTime.match(t);
  if (!m.hasMatch()) return 0;
  const int a = m.captured(1).toInt(), b = m.captured(3).toInt(), c = m.captured(4).toInt();
  int y, mo, d;
  // A four-digit first part is read as year-month-day, whatever the separator.
  if (m.capturedLength(1) == 4) {
    y = a, mo = b, d = c;
  } else if (m.capturedLength(4) == 3) {
    return 0;
  } else if (m.captured(2) == QLatin1String("/") && MonthFirstLocale()) {
    mo = a, d = b, y = TwoDigitYear(c, static_cast<int>(m.capturedLength(4)));
  } else {
    d = a, mo = b, y = TwoDigitYear(c, static_cast<int>(m.capturedLength(4)));
  }
  QDate date(y, mo, d);
  if (!date.isValid()) return 0;
  int seconds = 0;
  // A time part out of range makes the whole text count as no date; e.g. "31.12.2004 24:00" gives
  // 0.
  if (m.capturedLength(5) > 0 && (seconds = DaySeconds(m, 5)) < 0) return 0;
  // Julian day numbers keep the subtraction exact; e.g. 31 December 2004 is 38352 days after the
  // zero date.
  double days = static_cast<double>(date.toJulianDay() - zero.toJulianDay());
  // Days plus the time of day: a key that grows with time, also before the zero date.
  return days + seconds / 86400.0;
}

double SizeKey(const QString& text, const QString& decimalSeparator, const QString& thousandsSeparator) {
  QString t = text;
  if (!thousandsSeparator.isEmpty()) t.remove(thousandsSeparator);
  if (!decimalSeparator.isEmpty()) t.replace(decimalSeparator, QStringLiteral("."));
  t.remove(QLatin1Char('%'));
  return LeadingNumber(t.toStdString());
}

double NumberKey(const QString& text) { return LeadingNumber(text.toStdString()); }
