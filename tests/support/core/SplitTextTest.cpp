/*
 * Checks SplitText against a table of texts and options. In every case the result carries an empty
 * slot 0, with the pieces in slots 1..n. Compare mode 1 matches the separator without case,
 * trimming removes only spaces, and skipEmpty drops empty pieces, so an empty text yields either
 * one empty piece or none.
 */
#include "support/SplitText.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  std::string text, separator;
  int compareMode;
  bool trim, skipEmpty;
  std::vector<std::string> items;  // slots 1..n
};

TEST(SplitText, SplitsIntoSlotsOneToN) {
  const Case cases[] = {
      {"a;b", ";", 0, false, false, {"a", "b"}},
      {"*.txt; *.md", ";", 0, true, false, {"*.txt", "*.md"}},
      {"*.txt; *.md", ";", 0, false, false, {"*.txt", " *.md"}},
      {"a;;b", ";", 0, true, false, {"a", "", "b"}},
      {"a;;b", ";", 0, true, true, {"a", "b"}},
      {"a;", ";", 0, false, false, {"a", ""}},
      {"", ";", 0, false, false, {""}},
      {"", ";", 0, false, true, {}},
      {"aXYbXYc", "XY", 0, false, false, {"a", "b", "c"}},
      {"axbXc", "x", 1, false, false, {"a", "b", "c"}},
      {"axbXc", "x", 0, false, false, {"a", "bXc"}},
      {" \ta ", ";", 0, true, false, {"\ta"}},  // only spaces are trimmed
      {"abc", "", 0, false, false, {}},
  };
  for (const Case& c : cases) {
    auto slots = SplitText(c.text, c.separator, c.compareMode, c.trim, c.skipEmpty);
    // Slot 0 exists even when no piece does, as with an empty separator, so the begin() + 1 below
    // stays within the vector.
    ASSERT_FALSE(slots.empty());
    EXPECT_EQ(slots[0], "");
    EXPECT_EQ(std::vector<std::string>(slots.begin() + 1, slots.end()), c.items)
        << "'" << c.text << "' at '" << c.separator << "'";
  }
}

}  // namespace
