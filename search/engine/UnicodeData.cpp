#include "search/engine/UnicodeData.h"

#include <unicode/uchar.h>
#include <unicode/uset.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <unordered_map>

#include "platform/core/NameCase.h"
#include "platform/core/Utf16.h"

namespace unicodedata {
namespace {

std::u16string ToUtf16(const std::u32string& text) {
  std::u16string out;
  out.reserve(text.size());
  for (char32_t cp : text) {
    if (cp > 0xFFFF) {
      out += static_cast<char16_t>(U16_LEAD(cp));
      out += static_cast<char16_t>(U16_TRAIL(cp));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::u32string FromUtf16(const std::u16string& text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) out += utf16::NextChar(text, i);
  return out;
}

std::u32string Normalized(const std::u32string& text, const UNormalizer2* form) {
  std::u16string in = ToUtf16(text);
  UErrorCode status = U_ZERO_ERROR;
  int32_t need = unorm2_normalize(form, reinterpret_cast<const UChar*>(in.data()),
                                  static_cast<int32_t>(in.size()), nullptr, 0, &status);
  std::u16string out(static_cast<size_t>(need), u'\0');
  status = U_ZERO_ERROR;
  unorm2_normalize(form, reinterpret_cast<const UChar*>(in.data()), static_cast<int32_t>(in.size()),
                   reinterpret_cast<UChar*>(out.data()), need, &status);
  return U_SUCCESS(status) ? FromUtf16(out) : text;
}

const UNormalizer2* Nfc() {
  UErrorCode status = U_ZERO_ERROR;
  return unorm2_getNFCInstance(&status);
}

const UNormalizer2* Nfd() {
  UErrorCode status = U_ZERO_ERROR;
  return unorm2_getNFDInstance(&status);
}

bool Stable(char32_t cp, const UNormalizer2* form) {
  std::u32string one(1, cp);
  return Normalized(one, form) == one;
}

// Folded character -> every character that folds to it (itself excluded), from the folding of
// every code point that folding can change. The "changes when casefolded" property would not do:
// it is defined on the NFD form, so it leaves out characters such as U+1FBE that fold to a
// character of their own class. "Case sensitive" holds every source of a case mapping, folding
// included, and is a few thousand characters rather than the whole code space.
const std::unordered_map<char32_t, std::vector<char32_t>>& FoldedFrom() {
  static const auto table = [] {
    std::unordered_map<char32_t, std::vector<char32_t>> map;
    const auto note = [&map](char32_t cp) {
      const char32_t folded = SimpleFold(cp);
      if (folded != cp) map[folded].push_back(cp);
    };
    UErrorCode error = U_ZERO_ERROR;
    const USet* sensitive = u_getBinaryPropertySet(UCHAR_CASE_SENSITIVE, &error);
    if (U_FAILURE(error) || !sensitive) {
      for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) note(cp);
      return map;
    }
    for (int32_t i = 0, n = uset_getItemCount(sensitive); i < n; ++i) {
      UChar32 first = 0, last = -1;
      UErrorCode itemError = U_ZERO_ERROR;
      if (uset_getItem(sensitive, i, &first, &last, nullptr, 0, &itemError) != 0) continue;  // a string
      for (UChar32 cp = first; cp <= last; ++cp) note(static_cast<char32_t>(cp));
    }
    return map;
  }();
  return table;
}

}  // namespace

std::optional<std::u32string> Decode(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    // NextUnit gives a byte that starts no character (overlong, surrogate, cut short) as a
    // surrogate value.
    char32_t cp = namecase::NextUnit(utf8, i);
    if (cp >= 0xD800 && cp <= 0xDFFF) return std::nullopt;
    out += cp;
  }
  return out;
}

std::u32string Composed(const std::u32string& text) { return Normalized(text, Nfc()); }
std::u32string Decomposed(const std::u32string& text) { return Normalized(text, Nfd()); }
bool StableComposed(char32_t cp) { return Stable(cp, Nfc()); }
bool StableDecomposed(char32_t cp) { return Stable(cp, Nfd()); }

char32_t SimpleFold(char32_t cp) {
  return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(cp), U_FOLD_CASE_DEFAULT));
}

std::vector<char32_t> CaseVariants(char32_t cp) {
  const char32_t folded = SimpleFold(cp);
  std::vector<char32_t> all{folded};
  auto from = FoldedFrom().find(folded);
  if (from != FoldedFrom().end()) all.insert(all.end(), from->second.begin(), from->second.end());
  const bool ascii = cp < 0x80;
  std::vector<char32_t> out;
  for (char32_t v : all)
    if ((v < 0x80) == ascii) out.push_back(v);
  if (std::find(out.begin(), out.end(), cp) == out.end()) out.push_back(cp);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace unicodedata
