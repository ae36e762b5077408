// What each engine answers where the meaning of a pattern is in question: Unicode case folding
// (simple, not full), Unicode \w and \b, invalid UTF-8 in the text, a match across the blocks of
// a stream. "wanted" is the answer the content search needs; "either" marks rows that only inform.
#include "Engines.h"
#include "Questions.h"

#include <cstdio>

namespace questions {
namespace {

// One row of the probe table. wanted is "yes", "no" or "either" and is compared as text with each
// engine's answer.
struct Probe {
    const char* what;
    std::string pattern;
    bool caseless;
    std::string text;
    const char* wanted;
};

// Puts "Rechnung" so it begins 4 bytes before the end of the first streamBlock: "Rech" ends that
// block and "nung" opens the next. A streaming engine finds it only if it carries state across the
// border.
std::string acrossStreamBlocks() {
    std::string text(streamBlock - 4, 'x');
    return text + "Rechnung" + std::string(100, 'x');
}

} // namespace

// Compiles every probe with every engine, prints one answer per engine and marks answers that
// differ from wanted.
void printProbes() {
    // timedQuestions()[3] is the whole-word pattern written without \b.
    const std::vector<Probe> probes = {
        {"Unicode case folding ä/Ä", "ärger", true, "ÄRGER", "yes"},
        {"simple folding ß/ẞ (U+1E9E)", "straße", true, "STRAẞE", "yes"},
        {"no full folding ß/SS", "straße", true, "STRASSE", "no"},
        {"simple folding k/K (Kelvin sign)", "k", true, "\u212A", "yes"},
        {"\\w takes ä", "Rechn\\w", false, "Rechnä", "yes"},
        {"\\b: word before (äRechnung)", "\\bRechnung\\b", false, "äRechnung", "no"},
        {"\\b: word after (Rechnungä)", "\\bRechnung\\b", false, "Rechnungä", "no"},
        {"\\b: a whole word", "\\bRechnung\\b", false, "die Rechnung.", "yes"},
        {"whole word without \\b (äRechnung)", timedQuestions()[3].pattern, false, "äRechnung", "no"},
        {"\\d takes Arabic-Indic digits", "\\d{4}", false, "٢٠٢٤", "either"},
        {"invalid UTF-8 before a hit", "Rechnung", false, "\xC3(\xFF Rechnung", "yes"},
        {". over an invalid byte", "a.c", false, "a\xFF" "c", "either"},
        {"a match across two stream blocks", "Rechnung", false, acrossStreamBlocks(), "yes"},
    };
    auto list = engines();
    printTableHead({"probe", "pattern", "-i", "wanted"}, list);
    for (auto& probe : probes) {
        std::printf("| %s | %s | %s | %s |", probe.what, codeCell(probe.pattern).c_str(), probe.caseless ? "-i" : "",
                    probe.wanted);
        for (auto& engine : list) {
            std::string error;
            auto matcher = engine.compile(probe.pattern, {probe.caseless}, error);
            const char* answer = "not compiled";
            if (matcher) {
                auto found = matcher->matches(probe.text);
                // nullopt means the engine stopped without an answer, for example at a match
                // limit.
                answer = !found ? "gave up" : *found ? "yes" : "no";
            }
            // Only compiled engines are marked, and "either" rows never are. A "gave up" on a yes
            // or no row is marked as wrong.
            bool wrong = matcher && std::string(probe.wanted) != "either" && std::string(probe.wanted) != answer;
            std::printf(" %s%s |", answer, wrong ? " ✗" : "");
        }
        std::printf("\n");
    }
    // Two buffers that differ only in their last byte show whether a match cut off at the buffer's
    // end is reported as partial.
    std::printf("\nPCRE2 partial matching (PCRE2_PARTIAL_HARD), what a bounded carry needs: "
                "`Rechnung` over a buffer ending in \"Rech\": %s; ending in \"Rechx\": %s\n",
                pcre2PartialAtEnd("Rechnung", "die Rech") ? "partial" : "no partial",
                pcre2PartialAtEnd("Rechnung", "die Rechx") ? "partial" : "no partial");
}

} // namespace questions
