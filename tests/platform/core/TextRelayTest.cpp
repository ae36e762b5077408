/*
 * Checks that TextRelay runs its OnChange handler only when SetText gives a different text, the
 * empty string included, and that SetTag never runs it.
 */
#include "platform/core/TextRelay.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TextRelay, RunsItsHandlerOnlyWhenTheTextChanges) {
  platform::TextRelay relay;
  std::vector<std::string> seen;
  relay.OnChange([&] { seen.push_back(relay.Text()); });
  for (const char* s : {"a", "a", "b", "", "", "b"}) relay.SetText(s);
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "", "b"}));
  relay.SetTag("11");
  EXPECT_EQ(relay.Tag(), "11");
  EXPECT_EQ(seen.size(), 4u);  // the tag is no text
}

}  // namespace
