// The patterns timed, and the text helpers the tables share.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace questions {

struct Question {
    const char* what;
    std::string pattern;
};

inline const std::vector<Question>& timedQuestions() {
    static const std::vector<Question> list = {
        {"literal", "Rechnung"},
        {"prefix and word characters", "Rechn\\w+"},
        {"whole word", "\\bRechnung\\b"},
        // RE2's \b is ASCII only; this is the whole word it can be given instead.
        {"whole word without \\b", "(?:^|[^\\p{L}\\p{N}_])Rechnung(?:[^\\p{L}\\p{N}_]|$)"},
        {"alternation and number", "(Rechnung|Mahnung|Angebot)\\s+Nr\\.?\\s*\\d+"},
        {"capital word ending in -ung", "[A-Z][a-z]+ung\\b"},
        {"ISO date", "\\d{4}-\\d{2}-\\d{2}"},
        {"ss or sharp s", "Stra(ss|ß)e"},
    };
    return list;
}

// For a Markdown table cell: in backticks, with | escaped.
inline std::string codeCell(const std::string& text) {
    std::string out = "`";
    for (char c : text) {
        if (c == '|')
            out += "\\|";
        else
            out += c;
    }
    return out + "`";
}

// The head of a Markdown table: the given first columns, then one column per engine.
template <typename EngineList>
void printTableHead(const std::vector<const char*>& first, const EngineList& engines) {
    std::string line = "|";
    std::string rule = "|";
    for (const char* column : first) {
        line += std::string(" ") + column + " |";
        rule += "---|";
    }
    for (const auto& engine : engines) {
        line += std::string(" ") + engine.name + " |";
        rule += "---|";
    }
    std::printf("%s\n%s\n", line.c_str(), rule.c_str());
}

} // namespace questions
