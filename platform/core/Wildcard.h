#pragma once
// File-name patterns by the rules of the Windows directory enumeration: "*" any run of characters,
// "?" one character, letters compared without regard to case, "*.*" matches every name (also one
// without a dot), a trailing ".*" also matches the bare stem ("abc.*" matches "abc") and "*." matches
// names without a dot.
#include <string_view>

namespace wildcard {

bool HasWildcards(std::string_view pattern);
bool Matches(std::string_view pattern, std::string_view name);

}  // namespace wildcard
