#pragma once
// File-name patterns by the rules of the Windows directory enumeration: "*" any run of characters,
// "?" one character, letters compared without regard to case, "*.*" matches every name (also one
// without a dot), a trailing ".*" also matches the bare stem ("abc.*" matches "abc"), and a trailing
// "." takes a name without a dot ("abc." matches "abc", "*." every name without a dot). Names that
// are no UTF-8 fold by the Windows-1252 letter pairs (namecase::FoldedUnit).
#include <string>
#include <string_view>

namespace wildcard {

bool HasWildcards(std::string_view pattern);
bool Matches(std::string_view pattern, std::string_view name);

// One pattern prepared for matching many names: the common forms ("*", "*.*", "*.", "*.ext") are
// decided without copying the name. Gives the same answers as Matches.
class Matcher {
 public:
  explicit Matcher(std::string_view pattern = {});
  bool operator()(std::string_view name) const;

 private:
  enum class Kind { Nothing, All, NoDot, Suffix, General };
  Kind m_kind;
  std::string m_pattern;
  std::string m_suffix;  // Suffix: the part after the "*", ASCII upper case
};

}  // namespace wildcard
