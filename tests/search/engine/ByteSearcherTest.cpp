// InStrLong and the byte search under it: a table of cases, the borders of the 65535-character
// pieces, and every kernel against a plain whole-text search over random data.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/core/CodePage1252.h"
#include "search/engine/ByteSearcher.h"
#include "search/engine/ContentMatcher.h"

namespace {

// The reference: one plain search over the whole text.
size_t NaiveFind(std::string_view text, std::string_view find, bool fold) {
  if (find.empty()) return 0;
  if (text.size() < find.size()) return ByteSearcher::npos;
  for (size_t i = 0; i + find.size() <= text.size(); ++i) {
    size_t j = 0;
    for (; j < find.size(); ++j) {
      unsigned char a = static_cast<unsigned char>(text[i + j]), b = static_cast<unsigned char>(find[j]);
      if (fold ? cp1252::ToUpper(a) != cp1252::ToUpper(b) : a != b) break;
    }
    if (j == find.size()) return i;
  }
  return ByteSearcher::npos;
}

struct InStrCase {
  const char* name;
  int32_t start;
  std::string text;
  std::string find;
  int32_t mode;
  int32_t expected;
};

TEST(InStrLong, Cases) {
  const InStrCase cases[] = {
      {"first", 1, "abcabc", "c", 0, 3},
      {"from start", 4, "abcabc", "c", 0, 6},
      {"start on the hit", 3, "abcabc", "c", 0, 3},
      {"start past the end", 7, "abcabc", "c", 0, 0},
      {"start 0 finds nothing", 0, "abc", "a", 0, 0},
      {"negative start", -5, "abc", "a", 0, 0},
      {"empty text", 1, "", "a", 0, 0},
      {"empty find", 2, "abc", "", 0, 2},
      {"empty find past the end", 4, "abc", "", 0, 0},
      {"find longer than text", 1, "ab", "abc", 0, 0},
      {"exact differs in case", 1, "xABC", "abc", 0, 0},
      {"case-insensitive", 1, "xABC", "abc", 1, 2},
      {"umlaut lower finds upper", 1, "Gr\xC4\xDF" "e", "\xE4\xDF", 1, 3},
      {"umlaut exact", 1, "Gr\xC4\xDF" "e", "\xE4\xDF", 0, 0},
      {"y diaeresis pairs with 0x9F", 1, "\x9F", "\xFF", 1, 1},
      {"s caron pair", 1, "a\x8A", "\x9A", 1, 2},
      {"division sign is no letter", 1, "\xD7", "\xF7", 1, 0},
      {"sharp s has no upper case", 1, "SS", "\xDF", 1, 0},
      {"overlapping prefix", 1, "aaab", "aab", 0, 2},
      {"NUL bytes", 1, std::string("a\0b\0c", 5), std::string("\0c", 2), 0, 4},
      {"any nonzero mode folds", 1, "ABC", "b", 2, 2},
      {"whole text", 1, "needle", "NEEDLE", 1, 1},
      {"last position", 1, std::string(45, 'x') + "y", "y", 0, 46},
  };
  for (const auto& c : cases)
    EXPECT_EQ(InStrLong(c.start, c.text, c.find, c.mode), c.expected) << c.name;
}

// Occurrences on every side of the piece border at 65535 (also seen from a later start) are found
// where one search over the whole text finds them.
TEST(InStrLong, PieceBorders) {
  const std::string find = "Nadel";
  for (int32_t start : {1, 2, 100}) {
    for (int32_t at = 65535 + start - 7; at <= 65535 + start + 1; ++at) {
      std::string text(140000, 'x');
      text.replace(static_cast<size_t>(at - 1), find.size(), find);
      for (int32_t mode : {0, 1}) {
        EXPECT_EQ(InStrLong(start, text, mode ? "nADEL" : find, mode), at) << "start " << start << " at " << at;
      }
    }
  }
}

// Every kernel of this build against the reference: random texts over a small alphabet (so
// partial matches abound), needles cut from the text and then sometimes changed, both modes.
TEST(ByteSearcher, KernelsMatchPlainSearch) {
  std::mt19937 rng(20240601);
  // ÿ/Ÿ differ in two bits, so the filter also lets ¿ and ß through: the full check must not.
  const std::string alphabet = std::string("abAB\xE4\xC4\0 \xFF\x9F\xBF\xDF", 12);
  for (auto kernel : findkernel::AllKernels()) {
    for (int round = 0; round < 3000; ++round) {
      size_t len = rng() % (round % 4 == 0 ? 2000 : 400);
      std::string text(len, 'a');
      for (auto& ch : text) ch = alphabet[rng() % (round % 3 == 0 ? 2 : alphabet.size())];
      size_t flen = 1 + rng() % (round % 5 == 0 ? 80 : 9);
      std::string find(flen, 'a');
      if (len >= flen && rng() % 4) {
        find = text.substr(rng() % (len - flen + 1), flen);
        if (rng() % 3 == 0) find[rng() % flen] = alphabet[rng() % alphabet.size()];
      } else {
        for (auto& ch : find) ch = alphabet[rng() % alphabet.size()];
      }
      for (int mode : {0, 1}) {
        ByteSearcher s(find, mode);
        s.UseKernel(kernel);
        size_t from = len ? rng() % (len + 1) : 0;
        std::string_view view(text.data() + from, len - from);
        size_t expected = NaiveFind(view, find, mode == 1);
        ASSERT_EQ(s.Find(view), expected) << "round " << round << " mode " << mode << " find '" << find << "'";
        if (kernel == findkernel::BestKernel()) {
          int32_t start = static_cast<int32_t>(from) + 1;
          int32_t at = expected == ByteSearcher::npos ? 0 : static_cast<int32_t>(from + expected) + 1;
          if (start > static_cast<int32_t>(len)) at = 0;
          ASSERT_EQ(InStrLong(start, text, find, mode), at) << "round " << round;
        }
      }
    }
  }
}

// Needles whose candidates almost match everywhere: the search changes to a linear method and
// still finds the first occurrence, also when it lies far behind the point where it changed.
TEST(ByteSearcher, NearMissNeedles) {
  struct Case {
    std::string text;
    std::string find;
    int mode;
    size_t expected;
  };
  std::string runs;
  for (int i = 0; i < 400; ++i) runs += std::string(999, 'a') + "b";
  const Case cases[] = {
      {runs + std::string(1000, 'a'), std::string(1000, 'a'), 0, 400000},
      {runs + std::string(1000, 'A'), std::string(1000, 'a'), 1, 400000},
      {runs + std::string(999, 'a') + "c", std::string(999, 'a') + "c", 0, 400000},
      {runs + std::string(999, 'A') + "C", std::string(999, 'a') + "c", 1, 400000},
      {runs, std::string(1000, 'a'), 0, ByteSearcher::npos},
      {runs, std::string(1000, 'A'), 1, ByteSearcher::npos},
  };
  for (auto kernel : findkernel::AllKernels()) {
    for (const auto& c : cases) {
      ByteSearcher s(c.find, c.mode);
      s.UseKernel(kernel);
      EXPECT_EQ(s.Find(c.text), c.expected) << c.find.size() << " mode " << c.mode;
    }
  }
}

}  // namespace
