/*
 * Matches file names against "*" and "?" patterns without regard to case. Matches first settles
 * the whole-pattern forms, then tries MatchPlain. MatchPlain folds pattern and name into
 * comparable units and runs MatchUnits. A trailing ".*" or "." earns a second try on the stem.
 * Matcher sorts a pattern into a kind once, answers the simple kinds itself and hands the rest to
 * Matches.
 */
#include "platform/core/Wildcard.h"

#include <vector>

#include "platform/core/NameCase.h"

namespace wildcard {
namespace {

bool IsAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c & 0x80) return false;
  return true;
}

// Greedy matcher with one backtrack point for the last "*" (linear in practice).
template <typename Unit>
bool MatchUnits(const Unit* p, size_t np, const Unit* n, size_t nn) {
  // starP is SIZE_MAX until a "*" is seen; starN is the name position where that star's run
  // begins.
  size_t pi = 0, ni = 0, starP = SIZE_MAX, starN = 0;
  while (ni < nn) {
    if (pi < np && (p[pi] == static_cast<Unit>('?') || p[pi] == n[ni])) {
      ++pi;
      ++ni;
    } else if (pi < np && p[pi] == static_cast<Unit>('*')) {
      starP = pi++;
      starN = ni;
    } else if (starP != SIZE_MAX) {
      // The last star takes one more unit and matching resumes after it: "*c" against "abc"
      // retries at 1, then 2, where 'c' matches.
      pi = starP + 1;
      ni = ++starN;
    } else {
      return false;
    }
  }
  while (pi < np && p[pi] == static_cast<Unit>('*')) ++pi;
  return pi == np;
}

bool MatchPlain(std::string_view pattern, std::string_view name) {
  if (IsAscii(pattern) && IsAscii(name)) {
    // Fast path: ASCII names, no allocation beyond the stack.
    char pb[256], nb[256];
    // Longer names go to the folded path below, which allocates.
    if (pattern.size() <= sizeof pb && name.size() <= sizeof nb) {
      for (size_t i = 0; i < pattern.size(); ++i)
        pb[i] = static_cast<char>(namecase::UpperCodePoint(static_cast<unsigned char>(pattern[i])));
      for (size_t i = 0; i < name.size(); ++i)
        nb[i] = static_cast<char>(namecase::UpperCodePoint(static_cast<unsigned char>(name[i])));
      return MatchUnits<char>(pb, pattern.size(), nb, name.size());
    }
  }
  auto units = [](std::string_view s) {
    std::vector<char32_t> u;
    u.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) u.push_back(namecase::FoldedUnit(s, i));
    return u;
  };
  std::vector<char32_t> pu = units(pattern), nu = units(name);
  return MatchUnits<char32_t>(pu.data(), pu.size(), nu.data(), nu.size());
}

}  // namespace

bool HasWildcards(std::string_view pattern) {
  return pattern.find_first_of("*?") != std::string_view::npos;
}

bool Matches(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return false;
  if (pattern == "*" || pattern == "*.*") return true;
  if (pattern == "*.") return name.find('.') == std::string_view::npos;
  if (MatchPlain(pattern, name)) return true;
  // "abc.*" fails on "abc" in the first try because the name has no dot, so the stem "abc" is
  // tried alone.
  if (pattern.size() > 2 && pattern.substr(pattern.size() - 2) == ".*")
    return MatchPlain(pattern.substr(0, pattern.size() - 2), name);
  // A trailing "." stands for the end of a name without a dot ("abc." takes "abc").
  size_t stem = pattern.find_last_not_of('.');
  // For "abc.", stem is 2, so "abc" is compared with a name that holds no dot.
  if (stem != std::string_view::npos && stem + 1 < pattern.size() &&
      name.find('.') == std::string_view::npos)
    return MatchPlain(pattern.substr(0, stem + 1), name);
  return false;
}

Matcher::Matcher(std::string_view pattern) : m_kind(Kind::General), m_pattern(pattern) {
  if (pattern.empty()) {
    m_kind = Kind::Nothing;
  } else if (pattern == "*" || pattern == "*.*") {
    m_kind = Kind::All;
  } else if (pattern == "*.") {
    m_kind = Kind::NoDot;
  } else if (pattern[0] == '*' && pattern.size() > 1 && !HasWildcards(pattern.substr(1)) &&
             IsAscii(pattern) && pattern.back() != '.') {
    // "*" and a plain ASCII tail: no non-ASCII character folds to an ASCII one, so comparing the
    // name's last bytes is enough.
    m_kind = Kind::Suffix;
    for (char c : pattern.substr(1))
      m_suffix.push_back(static_cast<char>(namecase::UpperCodePoint(static_cast<unsigned char>(c))));
  }
}

bool Matcher::operator()(std::string_view name) const {
  switch (m_kind) {
    case Kind::Nothing: return false;
    case Kind::All: return true;
    case Kind::NoDot: return name.find('.') == std::string_view::npos;
    case Kind::Suffix: {
      // A name shorter than the suffix cannot end with it.
      if (name.size() < m_suffix.size()) return false;
      const char* tail = name.data() + (name.size() - m_suffix.size());
      for (size_t i = 0; i < m_suffix.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(tail[i]);
        if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
        if (c != static_cast<unsigned char>(m_suffix[i])) return false;
      }
      return true;
    }
    case Kind::General: break;
  }
  // Every General pattern takes the full rules of Matches.
  return Matches(m_pattern, name);
}

}  // namespace wildcard
