#include "search/engine/FormLinearMatch.h"

#include <string_view>

#include "platform/core/CodePage1252.h"
#include "platform/core/NameCase.h"
#include "platform/core/Utf16.h"

namespace {

// The pattern matcher's state, fed one character class after another.
struct Kmp {
  const std::vector<uint32_t>& pattern;
  const std::vector<size_t>& fail;
  size_t matched = 0;

  bool Feed(uint32_t cls) {
    while (matched > 0 && pattern[matched] != cls) matched = fail[matched - 1];
    if (pattern[matched] == cls) ++matched;
    if (matched < pattern.size()) return false;
    matched = fail[matched - 1];
    return true;
  }
};

}  // namespace

LinearFormMatcher::LinearFormMatcher(const TextForm& form) : m_encoding(form.encoding) {
  for (uint32_t id = 0; id < form.classes.size(); ++id)
    for (char32_t cp : form.classes[id]) m_class.emplace(cp, id);
  m_pattern = form.text;
  // Windows-1252 bytes (and ASCII in UTF-8) by table: the occurrence walk classes every byte.
  for (unsigned b = 0; b < 256; ++b)
    m_byteClass[b] = ClassOf(form.encoding == FormEncoding::Windows1252 ? cp1252::ToCodePoint(static_cast<unsigned char>(b))
                                                                        : static_cast<char32_t>(b));
  m_fail.assign(m_pattern.size(), 0);
  for (size_t i = 1, k = 0; i < m_pattern.size(); ++i) {
    while (k > 0 && m_pattern[i] != m_pattern[k]) k = m_fail[k - 1];
    if (m_pattern[i] == m_pattern[k]) ++k;
    m_fail[i] = k;
  }
}

// A lone surrogate is no character: it matches no position.
uint32_t LinearFormMatcher::Utf16Class(char32_t cp) const {
  return utf16::IsSurrogate(cp) ? kNoClass : ClassOf(cp);
}

uint32_t LinearFormMatcher::ClassOf(char32_t cp) const {
  auto it = m_class.find(cp);
  return it == m_class.end() ? kNoClass : it->second;
}

bool LinearFormMatcher::Occurs(const unsigned char* data, size_t size) const {
  if (m_pattern.empty()) return true;
  if (m_encoding == FormEncoding::Utf16LE) return OccursUtf16(data, size);
  Kmp kmp{m_pattern, m_fail};
  if (m_encoding == FormEncoding::Windows1252) {
    for (size_t i = 0; i < size; ++i)
      if (kmp.Feed(m_byteClass[data[i]])) return true;
    return false;
  }
  // UTF-8: a byte that starts no character is a unit of its own (a surrogate value, which no
  // UTF-8 form holds), so it breaks the match like any character outside the pattern.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (size_t i = 0; i < size;)
    if (kmp.Feed(ClassOf(namecase::NextUnit(text, i)))) return true;
  return false;
}

// The start of each of the last pattern-size characters, so that an occurrence's start is known
// when its end is reached (a character's variants may differ in length).
namespace {
struct Starts {
  std::vector<size_t> ring;
  size_t count = 0;
  explicit Starts(size_t n) : ring(n) {}
  void Push(size_t at) { ring[count++ % ring.size()] = at; }
  // The start of the occurrence that ends with the last character pushed.
  size_t OfMatch() const { return ring[count % ring.size()]; }
};
}  // namespace

void LinearFormMatcher::Occurrences(const unsigned char* data, size_t size,
                                    std::vector<std::pair<size_t, size_t>>& out) const {
  if (m_pattern.empty()) return;
  if (m_encoding == FormEncoding::Utf16LE) {
    for (size_t start = 0; start < 2; ++start) {
      Kmp kmp{m_pattern, m_fail};
      Starts starts(m_pattern.size());
      for (size_t i = start; i + 1 < size;) {
        starts.Push(i);
        if (kmp.Feed(Utf16Class(utf16::NextChar(data, size, i, utf16::ByteOrder::LittleEndian)))) out.emplace_back(starts.OfMatch(), i);
      }
    }
    return;
  }
  Kmp kmp{m_pattern, m_fail};
  Starts starts(m_pattern.size());
  if (m_encoding == FormEncoding::Windows1252) {
    for (size_t i = 0; i < size; ++i) {
      starts.Push(i);
      if (kmp.Feed(m_byteClass[data[i]])) out.emplace_back(starts.OfMatch(), i + 1);
    }
    return;
  }
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (size_t i = 0; i < size;) {
    const size_t at = i;
    const char32_t cp = data[i] < 0x80 ? data[i++] : namecase::NextUnit(text, i);
    starts.Push(at);
    if (kmp.Feed(cp < 0x80 ? m_byteClass[cp] : ClassOf(cp))) out.emplace_back(starts.OfMatch(), i);
  }
}

// Both alignments of the 16-bit units: an occurrence may start at an odd byte.
bool LinearFormMatcher::OccursUtf16(const unsigned char* data, size_t size) const {
  for (size_t start = 0; start < 2; ++start) {
    Kmp kmp{m_pattern, m_fail};
    for (size_t i = start; i + 1 < size;)
      if (kmp.Feed(Utf16Class(utf16::NextChar(data, size, i, utf16::ByteOrder::LittleEndian)))) return true;
  }
  return false;
}
