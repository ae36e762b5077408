/*
 * Filters one typed key code in place for the line input's text editors: FilterKey picks a rule by
 * style that keeps, rewrites or zeroes the code. The six case styles and style 14 share
 * CaseFilter, while the mask and locale styles compare against codes made by
 * KeyAsciiFromCodePoint, so a mask or separator character matches the code that typing that
 * character delivers.
 */
#include "lineinput/FilterKey.h"

#include "lineinput/KeyAscii.h"
#include "platform/core/NameCase.h"
#include "support/locale/LocaleNumbers.h"

namespace {

// These are umlaut codes in the Windows-1252 numbering that KeyAscii.h uses; each lower code is
// its upper code plus 32 (228 = 196 + 32).
constexpr short kUpperAe = 196, kUpperOe = 214, kUpperUe = 220;
constexpr short kLowerAe = 228, kLowerOe = 246, kLowerUe = 252;

bool IsControlKey(short k) { return k == 3 || k == 8 || k == 9 || k == 13 || k == 22 || k == 24; }
bool IsLower(short k) { return k >= 'a' && k <= 'z'; }
bool IsUpper(short k) { return k >= 'A' && k <= 'Z'; }
bool IsDigit(short k) { return k >= '0' && k <= '9'; }
bool IsUpperUmlaut(short k) { return k == kUpperAe || k == kUpperOe || k == kUpperUe; }
bool IsLowerUmlaut(short k) { return k == kLowerAe || k == kLowerOe || k == kLowerUe; }
// Any code other than ä and ö falls to Ü, so callers pass only lower umlauts.
short UmlautToUpper(short k) { return k == kLowerAe ? kUpperAe : k == kLowerOe ? kUpperOe : kUpperUe; }
short UmlautToLower(short k) { return k == kUpperAe ? kLowerAe : k == kUpperOe ? kLowerOe : kLowerUe; }

bool IsOneOf(short k, const char* set) {
  for (const char* p = set; *p; ++p)
    if (k == static_cast<unsigned char>(*p)) return true;
  return false;
}

// The key code of the first character of a UTF-8 text, 0 for an empty text.
short FirstCode(const std::string& text) {
  if (text.empty()) return 0;
  size_t i = 0;
  // Only the first unit is converted, so any further characters of a separator are ignored.
  return KeyAsciiFromCodePoint(namecase::NextUnit(text, i));
}

bool InMask(short k, const std::string& mask) {
  // The loop has no increment: i moves only through NextUnit.
  for (size_t i = 0; i < mask.size();) {
    char32_t unit = namecase::NextUnit(mask, i);
    if (unit >= 0xDC00 && unit <= 0xDCFF) continue;  // a byte that is no character
    if (KeyAsciiFromCodePoint(unit) == k) return true;
  }
  return false;
}

// Styles 1-6 and 14: convert the other case, keep the wanted case, umlauts where allowed.
void CaseFilter(short& k, bool upper, bool umlauts, bool othersPass, bool digitsPass) {
  if (upper) {
    if (IsLower(k)) { k = static_cast<short>(k - 32); return; }
    if (IsUpper(k)) return;
    if (IsLowerUmlaut(k) || IsUpperUmlaut(k)) {
      // With umlauts, ä (228) becomes Ä (196) and Ä stays as it is; without umlauts, both are
      // refused.
      k = umlauts ? (IsLowerUmlaut(k) ? UmlautToUpper(k) : k) : 0;
      return;
    }
  } else {
    if (IsUpper(k)) { k = static_cast<short>(k + 32); return; }
    if (IsLower(k)) return;
    if (IsLowerUmlaut(k) || IsUpperUmlaut(k)) {
      k = umlauts ? (IsUpperUmlaut(k) ? UmlautToLower(k) : k) : 0;
      return;
    }
  }
  // Other keys all pass in styles 1 and 4, digits pass in style 14, and control keys pass in every
  // style.
  if (othersPass || IsControlKey(k) || (digitsPass && IsDigit(k))) return;
  k = 0;
}

}  // namespace

bool FilterKey(short& KeyAscii, int style, const std::string& mask) {
  short& k = KeyAscii;
  switch (style) {
    case 0: return true;
    case 1: CaseFilter(k, true, true, true, false); break;
    case 2: CaseFilter(k, true, true, false, false); break;
    case 3: CaseFilter(k, true, false, false, false); break;
    case 4: CaseFilter(k, false, true, true, false); break;
    case 5: CaseFilter(k, false, true, false, false); break;
    case 6: CaseFilter(k, false, false, false, false); break;
    case 14: CaseFilter(k, true, true, false, true); break;
    case 7:
      // In style 7, '.' becomes ',', so either key types the decimal comma.
      if (k == '.') k = ',';
      else if (!IsDigit(k) && !IsOneOf(k, ",+-Ee") && !IsControlKey(k)) k = 0;
      break;
    case 8:
      // In style 8, three separators become '-': typing 1/2 yields 1-2.
      if (k == ',' || k == '.' || k == '/') k = '-';
      else if (!IsDigit(k) && !IsOneOf(k, " :-APMapm") && !IsControlKey(k)) k = 0;
      break;
    case 9:
      // A mask of "*" skips the check, so every code passes, including 0.
      if (mask == "*") break;
      if (!InMask(k, mask) && !IsControlKey(k)) k = 0;
      break;
    case 10:
      if (k >= 'a' && k <= 'f') k = static_cast<short>(k - 32);
      else if (!IsDigit(k) && !(k >= 'A' && k <= 'F') && !IsControlKey(k)) k = 0;
      break;
    case 11:
      if (!IsDigit(k) && !IsOneOf(k, "+-") && !IsControlKey(k)) k = 0;
      break;
    case 12: {
      std::string decimal, thousands;
      // Without locale separators, a decimal comma and a dot for thousands are assumed.
      if (!LocaleNumberSeparators(decimal, thousands)) {
        decimal.assign(1, ',');
        thousands.assign(1, '.');
      }
      short dec = FirstCode(decimal), tho = FirstCode(thousands);
      // The thousands key types the decimal separator, so with the fallback '.' becomes ','. An
      // empty separator gives 0 and maps nothing.
      if (tho != 0 && k == tho) k = dec;
      else if (!IsDigit(k) && !(dec != 0 && k == dec) && !IsOneOf(k, "+-") && !IsControlKey(k))
        k = 0;
      break;
    }
    case 13:
      if (!IsDigit(k) && k != ':' && !IsControlKey(k)) k = 0;
      break;
    case 15:
      // In style 15, hex digits are upper-cased, but 'X' becomes 'x' and 'h' becomes 'H', so input
      // reads like 0x1F or 1FH.
      if (k >= 'a' && k <= 'f') k = static_cast<short>(k - 32);
      else if (k == 'X') k = 'x';
      else if (k == 'h') k = 'H';
      else if (!IsDigit(k) && !(k >= 'A' && k <= 'F') && !IsOneOf(k, "xH&") && !IsControlKey(k))
        k = 0;
      break;
    default: break;
  }
  // Style 0 returned true earlier; the default style keeps the code, so it gives false only for a
  // code that was already 0.
  return k != 0;
}
