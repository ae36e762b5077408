#pragma once
// A form found in time linear in the data, whatever the data and the form: the data is decoded
// character by character in the form's encoding and the characters are matched by their classes
// (the set of variants a position lists) with Knuth-Morris-Pratt. The searcher falls back to it
// where candidates keep almost matching. The positions of a form list the same set of variants
// or sets without a common character (case variants are classes), which makes classes exact.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "search/engine/TextForms.h"

class LinearFormMatcher {
 public:
  LinearFormMatcher() = default;
  explicit LinearFormMatcher(const TextForm& form);

  // Whether the form occurs in data[0, size), starting at any byte.
  bool Occurs(const unsigned char* data, size_t size) const;
  // Every occurrence in data[0, size) as [start, end), overlapping ones too, appended to out in the
  // order their ends are reached (for 16-bit forms: per alignment).
  void Occurrences(const unsigned char* data, size_t size, std::vector<std::pair<size_t, size_t>>& out) const;

 private:
  static constexpr uint32_t kNoClass = UINT32_MAX;

  bool OccursUtf16(const unsigned char* data, size_t size) const;
  uint32_t ClassOf(char32_t cp) const;
  uint32_t Utf16Class(char32_t cp) const;

  FormEncoding m_encoding = FormEncoding::Windows1252;
  std::unordered_map<char32_t, uint32_t> m_class;
  uint32_t m_byteClass[256] = {};  // Windows-1252: of each byte; UTF-8: of each ASCII byte
  std::vector<uint32_t> m_pattern;  // the class of each position
  std::vector<size_t> m_fail;       // length of the longest proper border of pattern[0, i]
};
