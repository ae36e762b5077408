#include "extract/NormalText.h"
#include "search/engine/TextForms.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/CodePage1252.h"
#include "platform/core/NameCase.h"
#include "search/engine/UnicodeData.h"

namespace {

// Builds a form character by character; a class is looked up by its first character.
class FormBuilder {
 public:
  explicit FormBuilder(FormEncoding encoding) { m_form.encoding = encoding; }

  void Append(std::vector<char32_t> variants) {
    auto [it, added] = m_index.emplace(variants[0], static_cast<uint32_t>(m_form.classes.size()));
    if (added) m_form.classes.push_back(std::move(variants));
    m_form.text.push_back(it->second);
  }
  TextForm Take() { return std::move(m_form); }

 private:
  TextForm m_form;
  std::unordered_map<char32_t, uint32_t> m_index;
};

std::vector<char32_t> Windows1252Variants(unsigned char b, bool caseSensitive) {
  std::vector<char32_t> out{cp1252::ToCodePoint(b)};
  if (!caseSensitive) {
    for (unsigned char o : {cp1252::ToUpper(b), cp1252::ToLower(b)}) out.push_back(cp1252::ToCodePoint(o));
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
  }
  return out;
}

// The Windows-1252 byte of a typed character: its own, or without case its case variant that the
// code page has ("ẞ" has none of its own and is found as "ß", as the UTF-8 forms find it).
std::optional<unsigned char> Windows1252Letter(char32_t cp, bool caseSensitive) {
  std::optional<unsigned char> b = cp1252::FromCodePoint(cp);
  if (b || caseSensitive) return b;
  for (char32_t v : unicodedata::CaseVariants(cp))
    if ((b = cp1252::FromCodePoint(v))) return b;
  return std::nullopt;
}

// stable: whether a variant may stand in this form (it survives the form's normalization).
template <typename Stable>
TextForm UnicodeForm(const std::u32string& text, FormEncoding encoding, bool caseSensitive, Stable stable) {
  FormBuilder form(encoding);
  std::unordered_map<char32_t, std::vector<char32_t>> known;  // the variants of each character once
  for (char32_t cp : text) {
    if (caseSensitive) {
      form.Append({cp});
      continue;
    }
    auto [it, added] = known.try_emplace(cp);
    if (added)
      for (char32_t v : unicodedata::CaseVariants(cp))
        if (v == cp || stable(v)) it->second.push_back(v);
    form.Append(it->second);
  }
  return form.Take();
}

}  // namespace

TextForm ByteTextForm(std::string_view bytes, bool caseSensitive) {
  FormBuilder form(FormEncoding::Windows1252);
  for (char c : bytes) form.Append(Windows1252Variants(static_cast<unsigned char>(c), caseSensitive));
  return form.Take();
}

std::vector<TextForm> NormalTextForms(std::string_view utf8, bool caseSensitive) {
  std::optional<std::u32string> text = unicodedata::Decode(utf8);
  if (!text) return {ByteTextForm(utf8, caseSensitive)};
  const std::u32string composed = unicodedata::Composed(*text);
  std::vector<TextForm> forms;
  std::string bytes;
  bool inCodePage = true;
  for (char32_t cp : composed) {
    std::optional<unsigned char> b = Windows1252Letter(cp, caseSensitive);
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

std::optional<TextForm> ExtractedTextForm(std::string_view utf8, bool caseSensitive) {
  if (!unicodedata::Decode(utf8)) return std::nullopt;
  // In the one normal form of extracted text, so that whatever the readers join (a spacing accent
  // with its letter, such as a typed "´" with the letter after it) the search joins alike.
  std::optional<std::u32string> text = unicodedata::Decode(extract::NormalText(utf8));
  if (!text || text->empty()) return std::nullopt;
  return UnicodeForm(unicodedata::Composed(*text), FormEncoding::Utf8, caseSensitive, unicodedata::StableComposed);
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
