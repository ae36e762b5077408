// InStrLong over text-like data without an occurrence (the worst case, every byte looked at), both
// compare modes, needles of 1, 4, 15 and 64 bytes. Reports bytes per second: over a window of
// 8,000,000 bytes (memory speed) and over 256 KiB, the piece a file is read in (cache speed).
#include <benchmark/benchmark.h>

#include <cctype>
#include <random>
#include <string>

#include "search/engine/ContentMatcher.h"

namespace {

const std::string& Haystack() {
  static const std::string text = [] {
    // Words of lower-case letters and some upper case, blanks and line ends, as in plain text.
    std::mt19937 rng(1);
    const char letters[] = "eeeeettttaaaooiinnsshrrdlcumwfgypbvkjxqz";
    std::string t;
    t.reserve(8000000);
    while (t.size() < 8000000) {
      size_t len = 2 + rng() % 9;
      for (size_t i = 0; i < len; ++i) {
        char c = letters[rng() % (sizeof letters - 1)];
        t += (i == 0 && rng() % 8 == 0) ? static_cast<char>(c - 32) : c;
      }
      t += rng() % 12 == 0 ? '\n' : ' ';
    }
    t.resize(8000000);
    return t;
  }();
  return text;
}

// Needles of ordinary words, so the filter meets its bytes often; none occurs in the text, in
// either mode (the last byte is changed where one would).
std::string Needle(size_t length) {
  const std::string base =
      "Kaufvertrag ueber eine Wohnung in der Hauptstrasse, Erdgeschoss links, mit Keller und Garten";
  std::string n = length == 1 ? "Q" : base.substr(0, length);
  std::string upper = n, text = Haystack();
  for (auto& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  for (auto& c : text) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  if (text.find(upper) != std::string::npos) n.back() = '#';
  return n;
}

void BM_InStrLong(benchmark::State& state) {
  const std::string_view text = std::string_view(Haystack()).substr(0, static_cast<size_t>(state.range(2)));
  const std::string needle = Needle(static_cast<size_t>(state.range(0)));
  const int32_t mode = static_cast<int32_t>(state.range(1));
  for (auto _ : state) benchmark::DoNotOptimize(InStrLong(1, text, needle, mode));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  state.SetLabel(mode ? "case-insensitive" : "exact");
}

}  // namespace

BENCHMARK(BM_InStrLong)
    ->ArgNames({"len", "mode", "bytes"})
    ->ArgsProduct({{1, 4, 15, 64}, {0, 1}, {8000000, 256 * 1024}});
BENCHMARK_MAIN();
