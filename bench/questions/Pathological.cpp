// (a+)+$ over "aaa…ab": a backtracking engine tries every way of splitting the a's, 2^n of them.
// Does the engine stay linear, or does it at least stop at a bound (PCRE2's match limit, default
// 10,000,000)? Each run is one "does it match" over the whole text.
#include "Engines.h"
#include "Stopwatch.h"

#include <cstdio>

namespace questions {

void printPathological() {
    const std::string pattern = "(a+)+$";
    const std::vector<std::size_t> lengths = {16, 20, 24, 28, 4096, 1 << 20};
    auto list = engines();
    std::printf("| n (a's before the b) |");
    for (auto& engine : list)
        std::printf(" %s |", engine.name);
    std::printf("\n|---|");
    for (std::size_t i = 0; i < list.size(); ++i)
        std::printf("---|");
    std::printf("\n");
    for (std::size_t n : lengths) {
        std::string text(n, 'a');
        text += 'b';
        std::printf("| %zu |", n);
        for (auto& engine : list) {
            std::string error;
            auto matcher = engine.compile(pattern, {}, error);
            if (!matcher) {
                std::printf(" not compiled: %s |", error.c_str());
                continue;
            }
            std::optional<bool> found;
            double seconds = secondsOf([&] { found = matcher->matches(text); });
            std::printf(" %s, %.3f ms |", !found ? "gave up" : *found ? "match" : "no match", seconds * 1e3);
        }
        std::printf("\n");
    }
}

} // namespace questions
