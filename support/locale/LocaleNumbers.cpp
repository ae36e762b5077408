/*
 * Finds the default QLocale's decimal and thousands separators by their positions in one formatted
 * probe number.
 */
#include "support/locale/LocaleNumbers.h"

#include <QLocale>
#include <QString>

bool LocaleNumberSeparators(std::string& decimalSeparator, std::string& thousandsSeparator) {
  QLocale locale;
  // "0,000.0" of 1000: the grouped integer part and one decimal.
  QString probe = locale.toString(1000.0, 'f', 1);
  // A locale that omits group separators gets one inserted after the first digit, so the positions
  // stay fixed: "1000,0" becomes "1.000,0".
  if (locale.numberOptions() & QLocale::OmitGroupSeparator) probe.insert(1, locale.groupSeparator());
  thousandsSeparator = probe.size() >= 2 ? probe.mid(1, 1).toStdString() : std::string();
  // Text that is too short leaves the missing separator empty instead of reading past the end.
  decimalSeparator = probe.size() >= 6 ? probe.mid(5, 1).toStdString() : std::string();
  return probe.size() == 7;
}
