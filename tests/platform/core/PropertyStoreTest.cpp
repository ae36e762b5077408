/*
 * Checks MemoryPropertyStore, whose Serialize writes one line per key and whose Parse reads that
 * text back. It also checks the typed Read and Write helpers. These fall back to the given default
 * when a value is missing or unparsable, and drop the key when it is written with its default.
 */
#include "platform/core/PropertyStore.h"

#include <gtest/gtest.h>

namespace {

TEST(MemoryPropertyStore, RoundTripsAnyKeyAndValue) {
  platform::MemoryPropertyStore store;
  const std::pair<std::string, std::string> values[] = {
      {"Path", "/home/x/"},
      {"Multi", "line1\nline2\r\n[Section]"},
      {"With=Equals", "a=b"},
      {"Back\\slash", "c:\\x\\"},
      {"#NotAComment", ";neither"},
      {";Semi", "v"},
      {"Nul", std::string("a\0b", 3)},
      {"Empty", ""},
  };
  // The keys and values hold newlines, '=', backslashes, comment marks and a NUL byte. Serialize
  // must put each into one line in a form that Parse reverses exactly.
  for (const auto& [k, v] : values) store.Put(k, v);
  std::string text = store.Serialize();
  platform::MemoryPropertyStore back = platform::MemoryPropertyStore::Parse(text);
  EXPECT_EQ(back.Values(), store.Values());
  // One line per key: no value adds a line of its own.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(std::size(values)));
}

TEST(MemoryPropertyStore, ParseSkipsCommentsAndLinesWithoutKey) {
  // Only the first '=' splits key from value, so "B==2" gives "=2". "novalue" has no '=' and is
  // dropped, like the comment and blank lines, and the "\r" of "A=1\r\n" stays out of the value.
  auto store = platform::MemoryPropertyStore::Parse("# c\n; c\n\nnovalue\nA=1\r\nB==2\n");
  EXPECT_EQ(store.Values().size(), 2u);
  EXPECT_EQ(store.Get("A"), "1");
  EXPECT_EQ(store.Get("B"), "=2");
}

TEST(PropertyStore, ReadsWithDefaultsAndSkipsDefaultsOnWrite) {
  platform::MemoryPropertyStore store;
  store.WriteBool("B", true, false);
  store.WriteBool("D", true, true);
  store.WriteInt("I", 7, 0);
  store.WriteInt("J", 0, 0);
  store.WriteText("T", "x", "");
  EXPECT_TRUE(store.Has("B"));
  EXPECT_FALSE(store.Has("D"));
  EXPECT_FALSE(store.Has("J"));
  EXPECT_TRUE(store.ReadBool("B", false));
  EXPECT_EQ(store.ReadInt("I", 0), 7);
  EXPECT_EQ(store.ReadInt("missing", 42), 42);
  EXPECT_EQ(store.ReadText("T", ""), "x");
  store.Put("bad", "abc");
  EXPECT_EQ(store.ReadInt("bad", 5), 5);
  store.Put("prefix", "1e99");  // a number prefix is no number
  EXPECT_EQ(store.ReadInt("prefix", 5), 5);
  // "abc" is no boolean, so the given default comes back.
  EXPECT_TRUE(store.ReadBool("bad", true));
  store.Put("neg", "-1");
  // Any nonzero number, such as -1, reads as true.
  EXPECT_TRUE(store.ReadBool("neg", false));
  // The text WriteBool stores for true reads back through ReadInt as -1.
  EXPECT_EQ(store.ReadInt("B", 0), -1);  // "True" as a number
  store.WriteInt("I", 0, 0);             // back to the default: removed
  EXPECT_FALSE(store.Has("I"));
}

}  // namespace
