#include "search/engine/FilterInput.h"

#include <charconv>
#include <ctime>
#include <limits>

namespace {

// Exactly `digits` decimal digits at text[pos].
std::optional<int> Digits(std::string_view text, size_t pos, size_t digits) {
  if (pos + digits > text.size()) return std::nullopt;
  int value = 0;
  for (size_t i = pos; i < pos + digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

std::optional<int64_t> LocalDayStart(std::string_view day) {
  std::optional<int> y, m, d;
  if (day.size() == 10 && day[4] == '-' && day[7] == '-') {
    y = Digits(day, 0, 4), m = Digits(day, 5, 2), d = Digits(day, 8, 2);
  } else if (day.size() == 10 && day[2] == '.' && day[5] == '.') {
    d = Digits(day, 0, 2), m = Digits(day, 3, 2), y = Digits(day, 6, 4);
  }
  if (!y || !m || !d || *m < 1 || *m > 12 || *d < 1 || *d > 31) return std::nullopt;
  std::tm tm{};
  tm.tm_year = *y - 1900;
  tm.tm_mon = *m - 1;
  tm.tm_mday = *d;
  tm.tm_isdst = -1;  // whatever the zone says for that day
  const std::time_t t = std::mktime(&tm);
  // mktime moves a day that does not exist (31.02.) into the next month: not the day given. Where
  // the clocks skip midnight the day starts at the first time it has.
  if (t == static_cast<std::time_t>(-1) || tm.tm_mday != *d || tm.tm_mon != *m - 1) return std::nullopt;
  return static_cast<int64_t>(t);
}

std::optional<int64_t> ByteSize(std::string_view text) {
  int64_t unit = 1;
  if (!text.empty()) {
    switch (text.back()) {
      case 'K': case 'k': unit = int64_t{1} << 10; break;
      case 'M': case 'm': unit = int64_t{1} << 20; break;
      case 'G': case 'g': unit = int64_t{1} << 30; break;
      default: break;
    }
    if (unit != 1) text.remove_suffix(1);
  }
  int64_t n = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || n < 0 ||
      n > std::numeric_limits<int64_t>::max() / unit)
    return std::nullopt;
  return n * unit;
}
