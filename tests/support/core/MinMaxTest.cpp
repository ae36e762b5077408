#include "support/MinMax.h"

#include <gtest/gtest.h>

namespace {

// Ordered by key only, so that a tie shows which one won.
struct Keyed {
  int key;
  char id;
  bool operator<(const Keyed& o) const { return key < o.key; }
};

TEST(MinMax, SmallestAndLargestFirstWinsATie) {
  EXPECT_EQ(MinOf({3, 1, 2}), 1);
  EXPECT_EQ(MaxOf({3, 1, 2}), 3);
  EXPECT_EQ(MaxOf({-5}), -5);
  EXPECT_EQ(MinOf({Keyed{1, 'a'}, Keyed{0, 'b'}, Keyed{0, 'c'}}).id, 'b');
  EXPECT_EQ(MaxOf({Keyed{2, 'a'}, Keyed{2, 'b'}, Keyed{1, 'c'}}).id, 'a');
  EXPECT_DOUBLE_EQ(MaxOf({0.5, 2.5, 1.0}), 2.5);
}

}  // namespace
