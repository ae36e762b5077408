#include "search/engine/LineEnds.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

uint64_t Naive(const std::string& s, unsigned unit) {
  uint64_t n = 0;
  for (size_t i = 0; i + unit <= s.size(); i += unit) n += s[i] == '\n' && (unit == 1 || s[i + 1] == 0);
  return n;
}

TEST(LineEnds, CountsAsOneByOne) {
  std::mt19937 random(7);
  // Sizes around the vector width and beyond the rounds a lane can count; bytes mostly LF, 0 and
  // their neighbours, so that near misses (0A 01, 0B 00) are common.
  const unsigned char alphabet[] = {'\n', 0, 1, 0x0B, 0x8A, 'a'};
  for (size_t size : {0, 1, 2, 15, 16, 17, 33, 4095, 4096, 4097, 70000}) {
    std::string s(size, '\0');
    for (char& c : s) c = static_cast<char>(alphabet[random() % std::size(alphabet)]);
    for (unsigned unit : {1u, 2u}) EXPECT_EQ(CountLineEnds(reinterpret_cast<const unsigned char*>(s.data()), s.size(), unit), Naive(s, unit)) << size;
  }
  const std::string all(100000, '\n');
  EXPECT_EQ(CountLineEnds(reinterpret_cast<const unsigned char*>(all.data()), all.size(), 1), 100000u);
}

TEST(LineEnds, RecentLinesKeepsTheLastStarts) {
  RecentLines lines(2);
  const std::string a = "one\ntwo\nthr", b = "ee\nfour";
  lines.Add(reinterpret_cast<const unsigned char*>(a.data()), a.size(), 0);
  EXPECT_EQ(lines.Oldest().offset, 4u);
  EXPECT_EQ(lines.Oldest().line, 2u);
  lines.Add(reinterpret_cast<const unsigned char*>(b.data()), b.size(), a.size());
  EXPECT_EQ(lines.Oldest().offset, 8u);  // "three"
  EXPECT_EQ(lines.Oldest().line, 3u);
  lines.Reset();
  EXPECT_EQ(lines.Oldest().offset, 0u);
}

}  // namespace
