/*
 * Checks SortedStringList: each added string goes in by case-insensitive order, and equal items
 * keep their order of arrival. An index out of range gives "". With a capacity, Add gives a
 * negative result once the list is full, until Clear empties it.
 */
#include "platform/core/SortedStringList.h"

#include <gtest/gtest.h>

namespace {

TEST(SortedStringList, KeepsCaseInsensitiveOrder) {
  platform::SortedStringList list;
  for (const char* s : {"b", "C", "a", "B"}) list.Add(s);
  ASSERT_EQ(list.Count(), 4u);
  EXPECT_EQ(list.Item(0), "a");
  EXPECT_EQ(list.Item(1), "b");  // equal items keep their order of arrival
  EXPECT_EQ(list.Item(2), "B");
  EXPECT_EQ(list.Item(3), "C");
  EXPECT_EQ(list.Item(-1), "");
  EXPECT_EQ(list.Item(4), "");
}

TEST(SortedStringList, NamesThatAreNoUtf8SortByTheirWindows1252Letters) {
  platform::SortedStringList list;
  // None of these is UTF-8, so 0xC4 and 0xE4 fold as one single-byte letter and compare equal. The
  // following byte then decides, and plain "b" sorts before both.
  for (const char* s : {"\xc4" "b", "\xe4" "a", "b"}) list.Add(s);
  EXPECT_EQ(list.Item(0), "b");
  EXPECT_EQ(list.Item(1), "\xe4" "a");  // ä and Ä are one letter: the next one decides
  EXPECT_EQ(list.Item(2), "\xc4" "b");
}

TEST(SortedStringList, RefusesItemsWhenFull) {
  platform::SortedStringList list(2);
  EXPECT_EQ(list.Add("x"), 0);
  EXPECT_EQ(list.Add("a"), 0);
  EXPECT_LT(list.Add("m"), 0);
  EXPECT_EQ(list.Count(), 2u);
  list.Clear();
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(list.Add("m"), 0);
}

}  // namespace
