// (a+)+$ over "aaa…ab": a backtracking engine tries every way of splitting the a's, 2^n of them.
// Does the engine stay linear, or does it at least stop at a bound (PCRE2's match limit, default
// 10,000,000)? RE2 and Vectorscan may answer an end-anchored pattern from the end of the text, so
// (a+)+(b|$) over "aaa…ac" makes them read all of it. Each figure is the median of three runs of
// one "does it match" over the whole text.
#include "Engines.h"
#include "Questions.h"
#include "Stopwatch.h"

#include <cstdio>

namespace questions {

void printPathological() {
    struct Case {
        std::string pattern;
        char last;
    };
    const std::vector<Case> cases = {{"(a+)+$", 'b'}, {"(a+)+(b|$)", 'c'}};
    const std::vector<std::size_t> lengths = {16, 20, 24, 28, 4096, 1 << 20};
    auto list = engines();
    printTableHead({"pattern", "text"}, list);
    for (const auto& c : cases) {
        for (std::size_t n : lengths) {
            std::string text(n, 'a');
            text += c.last;
            std::printf("| %s | %zu a's, %c |", codeCell(c.pattern).c_str(), n, c.last);
            for (auto& engine : list) {
                std::string error;
                auto matcher = engine.compile(c.pattern, {}, error);
                if (!matcher) {
                    std::printf(" not compiled: %s |", error.c_str());
                    continue;
                }
                std::optional<bool> found;
                std::vector<double> seconds;
                for (int run = 0; run < 3; ++run)
                    seconds.push_back(secondsOf([&] { found = matcher->matches(text); }));
                std::printf(" %s, %.1f µs |", !found ? "gave up" : *found ? "match" : "no match",
                            median(seconds) * 1e6);
            }
            std::printf("\n");
        }
    }
}

} // namespace questions
