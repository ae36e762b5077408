#pragma once
// The hint for a search whose name patterns found nothing: a pattern without "*" or "?" takes
// only the name it spells, and people who type "rechnung" mostly mean every name that holds it.
#include <string>
#include <string_view>

// The patterns (";"-separated) with each one that has no wildcard turned into "*pattern*"; empty
// when every pattern has one (there is nothing to suggest). "rechnung" gives "*rechnung*",
// "rechnung;*.pdf" gives "*rechnung*;*.pdf".
std::string WiderNamePatterns(std::string_view patterns);
