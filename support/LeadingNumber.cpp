#include "support/LeadingNumber.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number too large for a double keeps its sign and its place above every other number; reading
// it as 0 would sort it among the texts without a number and turn it into a byte value.
double Saturated(double v, bool negative) {
  if (std::isnan(v)) return 0;
  if (std::isinf(v)) return negative ? -DBL_MAX : DBL_MAX;
  return v;
}

double RadixNumber(const std::string& s, size_t i, int base) {
  double v = 0;
  for (; i < s.size(); ++i) {
    char c = s[i];
    int d = IsDigit(c) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : 99;
    if (d >= base) break;
    v = v * base + d;
  }
  return Saturated(v, false);
}

}  // namespace

double LeadingNumber(std::string_view text) {
  // Drop the blanks first: "1 2 3" reads as 123, "  -4" as -4.
  std::string s;
  s.reserve(text.size());
  for (char c : text)
    if (!IsBlank(c)) s += c;
  if (s.size() >= 2 && s[0] == '&') {
    if (s[1] == 'H' || s[1] == 'h') return RadixNumber(s, 2, 16);
    if (s[1] == 'O' || s[1] == 'o') return RadixNumber(s, 2, 8);
  }
  // Sign, digits, one decimal point, digits, exponent: the longest such prefix.
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  const size_t mantissa = i;
  bool digits = false;
  while (i < s.size() && IsDigit(s[i])) { ++i; digits = true; }
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) { ++i; digits = true; }
  }
  if (!digits) return 0;
  std::string num = s.substr(mantissa, i - mantissa);
  long long exponent = 0;  // capped; only its size against the digits matters below
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    size_t j = i + 1;
    int sign = 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) sign = s[j++] == '-' ? -1 : 1;
    size_t k = j;
    while (k < s.size() && IsDigit(s[k])) {
      if (exponent < 1000000000) exponent = exponent * 10 + (s[k] - '0');
      ++k;
    }
    if (k > j) {
      num += (sign < 0 ? "e-" : "e") + s.substr(j, k - j);
      exponent *= sign;
    } else {
      exponent = 0;
    }
  }
  // from_chars, not strtod: strtod takes the decimal point of the C locale, which a program that
  // adopts the user's locale (as Qt does) turns into "," in German.
  double v = 0;
  auto r = std::from_chars(num.data(), num.data() + num.size(), v);
  if (r.ec == std::errc::result_out_of_range) {
    // Too large, or too small to be told from 0: the power of ten of the first significant digit
    // says which.
    size_t point = num.find_first_of(".e");
    if (point == std::string::npos) point = num.size();
    size_t first = num.find_first_of("123456789");
    long long power = first < point ? static_cast<long long>(point - first) - 1
                                     : -static_cast<long long>(first - point);
    if (power + exponent < 0) return 0;
    v = HUGE_VAL;
  }
  return Saturated(negative ? -v : v, negative);
}

long long RoundHalfEven(double value) {
  if (!std::isfinite(value)) return 0;
  double r = std::nearbyint(value);  // default rounding mode: to nearest, ties to even
  if (r > 9.2e18) return static_cast<long long>(9.2e18);
  if (r < -9.2e18) return static_cast<long long>(-9.2e18);
  return static_cast<long long>(r);
}
