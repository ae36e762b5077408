// The engines compared, by the names the tables use.
#pragma once
#include "Matcher.h"
#include "Transcode.h"

#include <functional>
#include <vector>

namespace questions {

// An engine's table name and its compile function, which takes a pattern and options and returns a
// matcher, or null with the reason written to the string.
struct Engine {
    const char* name;
    std::function<std::unique_ptr<Matcher>(const std::string&, PatternOptions, std::string&)> compile;
};

struct Engine16 {
    const char* name;
    std::function<std::unique_ptr<Matcher16>(const std::string&, PatternOptions, std::string&)> compile;
};

// Builds a new list on each call. The two Vectorscan entries differ only in the stream flag, and
// the two PCRE2 entries only in the jit flag.
inline std::vector<Engine> engines() {
    return {
        {"pcre2-jit", [](auto& p, auto o, auto& e) { return compilePcre2(p, o, true, e); }},
        {"pcre2-interp", [](auto& p, auto o, auto& e) { return compilePcre2(p, o, false, e); }},
        {"re2", [](auto& p, auto o, auto& e) { return compileRe2(p, o, e); }},
        {"vectorscan", [](auto& p, auto o, auto& e) { return compileVectorscan(p, o, false, e); }},
        {"vectorscan-stream", [](auto& p, auto o, auto& e) { return compileVectorscan(p, o, true, e); }},
    };
}

// Compiles with a UTF-8 engine and wraps the result in ThroughUtf8. On failure it returns null and
// leaves the message that compile wrote to error.
template <typename Compile>
std::unique_ptr<Matcher16> throughUtf8(Compile compile, const std::string& pattern, PatternOptions options,
                                       std::string& error) {
    auto inner = compile(pattern, options, error);
    return inner ? std::make_unique<ThroughUtf8>(std::move(inner)) : nullptr;
}

inline std::vector<Engine16> engines16() {
    // The UTF-8 pattern is converted with toUtf16 before it reaches the 16-bit compile.
    return {
        {"pcre2-16-jit", [](auto& p, auto o, auto& e) { return compilePcre2For16(toUtf16(p), o, e); }},
        {"pcre2-jit via UTF-8",
         [](auto& p, auto o, auto& e) {
             // Uses the JIT form of PCRE2.
             return throughUtf8([](auto& p2, auto o2, auto& e2) { return compilePcre2(p2, o2, true, e2); }, p, o, e);
         }},
        {"re2 via UTF-8", [](auto& p, auto o, auto& e) { return throughUtf8(compileRe2, p, o, e); }},
        {"vectorscan via UTF-8",
         [](auto& p, auto o, auto& e) {
             // Uses Vectorscan's block mode, not its streaming mode.
             return throughUtf8([](auto& p2, auto o2, auto& e2) { return compileVectorscan(p2, o2, false, e2); }, p,
                                o, e);
         }},
    };
}

} // namespace questions
