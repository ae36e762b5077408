/*
 * Checks the sorted-array helpers. HalfEvenMiddle picks the middle of a range. SortTextArray sorts
 * slots 1..n by their case-folded keys and leaves slot 0 alone. FindInSortedArray returns a
 * matching slot or 0.
 */
#include "dirreader/SortedArray.h"

#include <gtest/gtest.h>

#include "platform/core/NameCase.h"
#include "tests/dirreader/Recorder.h"

namespace {

// Halves round to even: 1..4 gives 2.5, so 2; 1..6 gives 3.5, so 4; 0..1 gives 0.5, so 0.
TEST(SortedArray, HalfEvenMiddle) {
  struct Case {
    int low, high, middle;
  };
  for (Case c : {Case{1, 4, 2}, Case{1, 2, 2}, Case{1, 8, 4}, Case{1, 6, 4}, Case{1, 3, 2},
                 Case{2, 5, 4}, Case{0, 1, 0}, Case{5, 5, 5}})
    EXPECT_EQ(dirreader::HalfEvenMiddle(c.low, c.high), c.middle) << c.low << ".." << c.high;
}

TEST(SortedArray, SortsSlotsOneToNByUpperCase) {
  std::vector<std::string> a = {"slot0", "b", "A", "\xc3\xa4", "C", "a", "\xff", "B2", "\xc3\x84x"};
  dirreader::SortTextArray(a);
  EXPECT_EQ(a[0], "slot0");
  // Only neighbours from slot 1 on are compared, and by folded key, so case does not decide the
  // order.
  for (size_t i = 2; i < a.size(); ++i)
    EXPECT_LE(namecase::FoldKey(a[i - 1]), namecase::FoldKey(a[i])) << i;
  // Nothing to do for fewer than two entries.
  std::vector<std::string> one = {"z", "y"};
  dirreader::SortTextArray(one);
  EXPECT_EQ(one, (std::vector<std::string>{"z", "y"}));
  std::vector<std::string> empty;
  dirreader::SortTextArray(empty);
  EXPECT_TRUE(empty.empty());
}

TEST(SortedArray, SortsLargeAndAdversarialInput) {
  for (int kind = 0; kind < 4; ++kind) {
    std::vector<std::string> a(1);
    for (int i = 0; i < 20000; ++i) {
      // Kinds: already sorted, reversed, all equal, and scattered by a multiplier with no common
      // factor with 20000.
      int v = kind == 0 ? i : kind == 1 ? 20000 - i : kind == 2 ? 7 : (i * 7919) % 20000;
      a.push_back(Numbered("p", v));
    }
    dirreader::SortTextArray(a);
    for (size_t i = 2; i < a.size(); ++i) ASSERT_LE(a[i - 1], a[i]) << kind;
  }
}

TEST(SortedArray, FindInSortedArrayFindsEverySlot) {
  for (int n = 1; n <= 40; ++n) {
    std::vector<std::string> a(1);
    for (int i = 0; i < n; ++i) a.push_back(Numbered("K", 100 + i));
    for (int i = 1; i <= n; ++i) EXPECT_EQ(dirreader::FindInSortedArray(a[i], a, 1, n), i) << n;
    EXPECT_EQ(dirreader::FindInSortedArray("K1000", a, 1, n), 0);
    EXPECT_EQ(dirreader::FindInSortedArray("A", a, 1, n), 0);
    EXPECT_EQ(dirreader::FindInSortedArray("Z", a, 1, n), 0);
  }
  // Slots are compared in their upper-case forms; a range beyond the array is cut to it.
  std::vector<std::string> mixed = {"", "abc", "Def"};
  // The top 99 is cut to the last slot, 2, and "DEF" matches "Def" in upper-case form.
  EXPECT_EQ(dirreader::FindInSortedArray("DEF", mixed, 1, 99), 2);
  EXPECT_EQ(dirreader::FindInSortedArray("x", {}, 1, 5), 0);
}

}  // namespace
