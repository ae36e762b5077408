// Which regular-expression engine should the content search use? Each engine compiles each
// pattern (exact and -i) and answers "does this buffer match" for every buffer of a corpus cut
// into file-sized pieces; printed as Markdown tables (bench/questions/README.md holds a run).
//
//   regex-questions --corpus UTF8_FILE [--corpus16 UTF16LE_FILE] [--chunk BYTES] [--rounds N]
//                   [--compiles N] [--parts probes,pathological,8,16]
//
// The engines take turns within each round (the first one moves on by one each round), so a
// loaded machine slows them alike; the medians of the rounds are printed. Under
// valgrind --tool=callgrind --collect-atstart=no each scan is collected alone and dumped under
// the name "scan|<table>|<pattern>|<-i>|<engine>" (bench/questions/run.sh reads them).
#include "Engines.h"
#include "Questions.h"
#include "Stopwatch.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
// Without the valgrind header the macros do nothing, but the name is still evaluated so the label
// stays used.
#define CALLGRIND_DUMP_STATS_AT(name) (void)(name)
#endif

namespace questions {
void printProbes();
void printPathological();

namespace {

// Defaults when an option is not given: 64 KiB buffers, 3 rounds, 10 extra compiles, and all four
// parts.
struct Settings {
    std::string corpus;
    std::string corpus16;
    std::size_t chunk = 64 * 1024;
    int rounds = 3;
    int compiles = 10;
    std::string parts = "probes,pathological,8,16";
};

// Bytes in blocks handed out by glibc malloc. Differences taken before and after a step give the
// heap columns.
std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

// Read in binary so the bytes reach the engines unchanged. An unreadable file ends the run with
// status 2.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        std::exit(2);
    }
    return {std::istreambuf_iterator<char>(in), {}};
}

// Views into text, each unitsPerPiece long except possibly the last. For example, 150 KiB cut at
// 64 KiB gives 64, 64 and 22 KiB. text must outlive the pieces.
template <typename Char>
std::vector<std::basic_string_view<Char>> cut(std::basic_string_view<Char> text, std::size_t unitsPerPiece) {
    std::vector<std::basic_string_view<Char>> pieces;
    for (std::size_t at = 0; at < text.size(); at += unitsPerPiece)
        pieces.push_back(text.substr(at, unitsPerPiece));
    return pieces;
}

// How many buffers matched and how many the engine gave up on, out of one full pass.
struct ScanCount {
    std::size_t matched = 0;
    std::size_t gaveUp = 0;
};

// Collection is switched on only around the loop and dumped under label, so each scan's cost
// stands alone. noinline keeps the function as its own frame in the profile.
template <typename M, typename View>
[[gnu::noinline]] ScanCount scanAll(M& matcher, const std::vector<View>& pieces, const std::string& label) {
    ScanCount count;
    CALLGRIND_TOGGLE_COLLECT;
    for (const auto& piece : pieces) {
        auto found = matcher.matches(piece);
        if (!found)
            ++count.gaveUp;
        else if (*found)
            ++count.matched;
    }
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT(label.c_str());
    return count;
}

// Everything gathered for one engine on one pattern with one case setting: the kept matcher,
// timings for every compile and round, and the two heap figures.
template <typename M>
struct Entry {
    std::unique_ptr<M> matcher;
    std::string error;
    std::vector<double> compileSeconds;
    std::size_t heapAfterCompile = 0;
    std::size_t heapAfterScan = 0;
    std::vector<double> scanSeconds;
    ScanCount count;
};

// One decimal place, so 1536 bytes prints as "1.5".
std::string kib(std::size_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", bytes / 1024.0);
    return text;
}

// Prints one table row per pattern, case setting and engine. The layout is the same for 8-bit and
// 16-bit engines.
template <typename EngineT, typename View>
void timeQuestions(const char* table, const std::vector<EngineT>& list, const std::vector<View>& pieces,
                   std::size_t bytes, const Settings& settings) {
    using M = typename decltype(list[0].compile(std::string(), PatternOptions{}, std::declval<std::string&>()))::element_type;
    std::printf("| pattern | -i | engine | buffers matched | MB/s median (min–max) | compile µs | library KiB | "
                "heap KiB compiled / after first scan |\n|---|---|---|---|---|---|---|---|\n");
    for (const auto& question : timedQuestions()) {
        for (bool caseless : {false, true}) {
            std::vector<Entry<M>> entries(list.size());
            for (std::size_t e = 0; e < list.size(); ++e) {
                auto& entry = entries[e];
                // The heap delta around the first compile is kept, because that matcher is the one
                // that gets scanned.
                std::size_t before = heapInUse();
                entry.matcher = list[e].compile(question.pattern, {caseless}, entry.error);
                entry.heapAfterCompile = heapInUse() - before;
                // The extra compiles run only if the first succeeded. Each result is a temporary
                // destroyed inside the lambda, so freeing it is part of the measured time.
                for (int i = 0; entry.matcher && i < settings.compiles; ++i) {
                    std::string ignored;
                    entry.compileSeconds.push_back(
                        secondsOf([&] { list[e].compile(question.pattern, {caseless}, ignored); }));
                }
            }
            for (int round = 0; round < settings.rounds; ++round) {
                for (std::size_t k = 0; k < list.size(); ++k) {
                    // The start rotates each round. With 3 engines, round 0 runs 0,1,2, round 1
                    // runs 1,2,0 and round 2 runs 2,0,1.
                    std::size_t e = (k + round) % list.size();
                    auto& entry = entries[e];
                    if (!entry.matcher)
                        continue;
                    std::string label = std::string("scan|") + table + "|" + question.pattern + "|" +
                                        (caseless ? "-i" : "") + "|" + list[e].name;
                    std::size_t before = heapInUse();
                    // count is overwritten each round, so the last round's count is printed.
                    entry.scanSeconds.push_back(secondsOf([&] { entry.count = scanAll(*entry.matcher, pieces, label); }));
                    // Only round 0 is used, so heapAfterScan adds what the first scan allocates,
                    // such as lazily built state, to the compiled size.
                    if (round == 0)
                        entry.heapAfterScan = entry.heapAfterCompile + (heapInUse() - before);
                }
            }
            for (std::size_t e = 0; e < list.size(); ++e) {
                auto& entry = entries[e];
                std::printf("| %s | %s | %s |", codeCell(question.pattern).c_str(), caseless ? "-i" : "", list[e].name);
                if (!entry.matcher) {
                    std::printf(" not compiled: %s | | | | |\n", entry.error.c_str());
                    continue;
                }
                // The longest time gives the lowest rate, which is why *high comes first in the
                // min–max pair.
                auto [low, high] = std::minmax_element(entry.scanSeconds.begin(), entry.scanSeconds.end());
                // The rate is bytes per second divided by 1e6, so 100 MB in 0.5 s prints 200. The
                // temporary string behind the gave-up note lives until printf returns.
                std::printf(" %zu%s | %.0f (%.0f–%.0f) | %.0f | %s | %s / %s |\n", entry.count.matched,
                            entry.count.gaveUp ? (" (gave up on " + std::to_string(entry.count.gaveUp) + ")").c_str()
                                               : "",
                            bytes / median(entry.scanSeconds) / 1e6, bytes / *high / 1e6, bytes / *low / 1e6,
                            median(entry.compileSeconds) * 1e6, kib(entry.matcher->reportedBytes()).c_str(),
                            kib(entry.heapAfterCompile).c_str(), kib(entry.heapAfterScan).c_str());
            }
            // Flushed after each table block so finished rows appear even when output goes to a
            // pipe and a later scan is slow.
            std::fflush(stdout);
        }
    }
}

// Items must match exactly, so "8" does not select "16". The order in --parts does not change the
// order in which parts run.
bool wants(const Settings& settings, const char* part) {
    std::stringstream parts(settings.parts);
    for (std::string item; std::getline(parts, item, ',');)
        if (item == part)
            return true;
    return false;
}

// Reads arguments as key–value pairs. A trailing key without a value is ignored, and a non-numeric
// number throws from stoi or stoul.
Settings parse(int argc, char** argv) {
    Settings settings;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string key = argv[i];
        std::string value = argv[i + 1];
        if (key == "--corpus")
            settings.corpus = value;
        else if (key == "--corpus16")
            settings.corpus16 = value;
        else if (key == "--chunk")
            settings.chunk = std::stoul(value);
        else if (key == "--rounds")
            settings.rounds = std::stoi(value);
        else if (key == "--compiles")
            settings.compiles = std::stoi(value);
        else if (key == "--parts")
            settings.parts = value;
        else {
            std::fprintf(stderr, "unknown option %s\n", key.c_str());
            std::exit(2);
        }
    }
    return settings;
}

} // namespace
} // namespace questions

// Parts run in a fixed order: probes, pathological, UTF-8, UTF-16. A corpus part with no file
// given is skipped without a message.
int main(int argc, char** argv) {
    using namespace questions;
    Settings settings = parse(argc, argv);
    if (wants(settings, "probes")) {
        std::printf("## Probes\n\n");
        printProbes();
    }
    if (wants(settings, "pathological")) {
        std::printf("\n## Catastrophic backtracking\n\n");
        printPathological();
    }
    if (wants(settings, "8") && !settings.corpus.empty()) {
        std::string text = readFile(settings.corpus);
        auto pieces = cut(std::string_view(text), settings.chunk);
        std::printf("\n## UTF-8: %.1f MB in %zu buffers of %zu KiB, %d rounds\n\n", text.size() / 1e6, pieces.size(),
                    settings.chunk / 1024, settings.rounds);
        timeQuestions("8", engines(), pieces, text.size(), settings);
    }
    if (wants(settings, "16") && !settings.corpus16.empty()) {
        std::string bytes = readFile(settings.corpus16);
        // An odd last byte is dropped. memcpy keeps the byte order, so the units are read in the
        // machine's native order.
        std::u16string text(bytes.size() / 2, u'\0');
        std::memcpy(text.data(), bytes.data(), text.size() * 2);
        // Half as many 16-bit units as --chunk bytes, so each buffer is the same size in bytes as
        // in the 8-bit table.
        auto pieces = cut(std::u16string_view(text), settings.chunk / 2);
        std::printf("\n## UTF-16LE: %.1f MB in %zu buffers of %zu KiB, %d rounds\n\n", bytes.size() / 1e6,
                    pieces.size(), settings.chunk / 1024, settings.rounds);
        timeQuestions("16", engines16(), pieces, text.size() * 2, settings);
    }
}
