#include "search/engine/TextForms.h"

#include <algorithm>

#include "platform/core/CodePage1252.h"
#include "platform/core/NameCase.h"
#include "search/engine/UnicodeData.h"

namespace {

std::vector<char32_t> Windows1252Variants(unsigned char b, bool caseSensitive) {
  std::vector<char32_t> out{cp1252::ToCodePoint(b)};
  if (!caseSensitive) {
    for (unsigned char o : {cp1252::ToUpper(b), cp1252::ToLower(b)}) out.push_back(cp1252::ToCodePoint(o));
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
  }
  return out;
}

// stable: whether a variant may stand in this form (it survives the form's normalization).
template <typename Stable>
TextForm UnicodeForm(const std::u32string& text, FormEncoding encoding, bool caseSensitive, Stable stable) {
  TextForm form;
  form.encoding = encoding;
  for (char32_t cp : text) {
    if (caseSensitive) {
      form.chars.push_back({cp});
      continue;
    }
    std::vector<char32_t> variants;
    for (char32_t v : unicodedata::CaseVariants(cp))
      if (v == cp || stable(v)) variants.push_back(v);
    form.chars.push_back(std::move(variants));
  }
  return form;
}

}  // namespace

TextForm ByteTextForm(std::string_view bytes, bool caseSensitive) {
  TextForm form;
  for (char c : bytes) form.chars.push_back(Windows1252Variants(static_cast<unsigned char>(c), caseSensitive));
  return form;
}

std::vector<TextForm> NormalTextForms(std::string_view utf8, bool caseSensitive) {
  std::optional<std::u32string> text = unicodedata::Decode(utf8);
  if (!text) return {ByteTextForm(utf8, caseSensitive)};
  const std::u32string composed = unicodedata::Composed(*text);
  std::vector<TextForm> forms;
  std::string bytes;
  bool inCodePage = true;
  for (char32_t cp : composed) {
    std::optional<unsigned char> b = cp1252::FromCodePoint(cp);
    if (!b) {
      inCodePage = false;
      break;
    }
    bytes += static_cast<char>(*b);
  }
  if (inCodePage) forms.push_back(ByteTextForm(bytes, caseSensitive));
  forms.push_back(UnicodeForm(composed, FormEncoding::Utf8, caseSensitive, unicodedata::StableComposed));
  forms.push_back(UnicodeForm(unicodedata::Decomposed(*text), FormEncoding::Utf8, caseSensitive,
                              unicodedata::StableDecomposed));
  return forms;
}

TextForm Utf16TextForm(std::string_view utf8, bool caseSensitive) {
  std::u32string text;
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp = namecase::NextUnit(utf8, i);
    text += (cp >= 0xD800 && cp <= 0xDFFF) ? U'\uFFFD' : cp;
  }
  return UnicodeForm(text, FormEncoding::Utf16LE, caseSensitive, [](char32_t) { return true; });
}

std::optional<std::string> EncodeChar(char32_t cp, FormEncoding encoding) {
  std::string out;
  switch (encoding) {
    case FormEncoding::Windows1252: {
      std::optional<unsigned char> b = cp1252::FromCodePoint(cp);
      if (!b) return std::nullopt;
      out += static_cast<char>(*b);
      break;
    }
    case FormEncoding::Utf8:
      namecase::AppendUtf8(out, cp);
      break;
    case FormEncoding::Utf16LE: {
      auto unit = [&out](char32_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>((u >> 8) & 0xFF);
      };
      if (cp > 0xFFFF) {
        unit(0xD800 + ((cp - 0x10000) >> 10));
        unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
      } else {
        unit(cp);
      }
      break;
    }
  }
  return out;
}
