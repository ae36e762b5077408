#include "platform/core/Wildcard.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* pattern;
  const char* name;
  bool matches;
};

const Case kCases[] = {
    {"*.*", "abc", true},             // every name, also without a dot
    {"*.*", ".hidden", true},
    {"*", "a.b.c", true},
    {"*.txt", "notes.TXT", true},     // letters without regard to case
    {"*.txt", "notes.txt.bak", false},
    {"*.txt", "txt", false},
    {"*.txt", ".txt", true},
    {"a?c", "abc", true},
    {"a?c", "ac", false},
    {"a?c", "abcd", false},
    {"abc.*", "abc", true},           // a trailing ".*" also takes the bare stem
    {"abc.*", "abc.def", true},
    {"abc.*", "abcd", false},
    {"*.", "abc", true},              // "*." takes names without a dot
    {"*.", "a.b", false},
    {"abc.", "abc", true},            // a trailing "." takes a name without a dot
    {"abc.", "ABC", true},
    {"abc.", "abc.", true},
    {"abc.", "abc.d", false},
    {"a*.", "abc", true},
    {"a*.", "a.c", false},
    {"abc..", "abc", true},
    {"", "a", false},
    {"readme", "README", true},
    {"[a]", "[a]", true},             // brackets are plain characters
    {"[a]", "a", false},
    {"*ab*ab", "xabyab", true},
    {"*a", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", false},
    {"ä*", "Äpfel.txt", true},        // UTF-8 letters fold too
    {"*.TXT", "résumé.txt", true},
    {"*x", "\xff\xfe" "x", true},     // bytes that are no UTF-8 are characters of their own
    {"\xff*", "\xff" "abc", true},
    {"\xff*", "\xfe" "abc", false},
    {"\xe4*", "\xc4rger", true},     // ... but fold by the Windows-1252 pairs (ä/Ä)
    {"*\xe9.txt", "CAF\xc9.TXT", true},
    {"\xe4*", "\xc3\xa4rger", false},  // Latin-1 "ä" is not the UTF-8 one
    {"?", "\xc3\xa4", true},          // "?" is one character, not one byte
    {"*\n*", "a\nb", true},
};

TEST(Wildcard, MatchesByWindowsRules) {
  for (const Case& c : kCases)
    EXPECT_EQ(wildcard::Matches(c.pattern, c.name), c.matches)
        << "pattern '" << c.pattern << "' name '" << c.name << "'";
}

TEST(Wildcard, LongNamesTakeTheGeneralPath) {
  std::string name(300, 'a');
  EXPECT_TRUE(wildcard::Matches("a*a", name));
  EXPECT_FALSE(wildcard::Matches("*b", name));
  EXPECT_TRUE(wildcard::Matches("*.TXT", name + ".txt"));
}

TEST(Wildcard, HasWildcards) {
  EXPECT_TRUE(wildcard::HasWildcards("*.txt"));
  EXPECT_TRUE(wildcard::HasWildcards("a?"));
  EXPECT_FALSE(wildcard::HasWildcards("plain.txt"));
  EXPECT_FALSE(wildcard::HasWildcards(""));
}

}  // namespace

namespace {

TEST(WildcardMatcher, AgreesWithMatches) {
  const char* patterns[] = {"", "*", "*.*", "*.", "*.txt", "*.TXT", "*x", "*..", "a*", "*.tx?",
                            "*\xc3\xa4", "abc.*", "*.txt;x", "?", "*.c"};
  const char* names[] = {"a.txt", "A.TXT", "txt", ".txt", "a.txt.bak", "x", "ax", "a..", "abc",
                         "abc.d", "\xc3\x84", "\xc3\xa4", "a.c", "a.C", "", "\xff.txt", "a.txx",
                         "nodot", "a.tx\xc3\xa4"};
  for (const char* p : patterns) {
    wildcard::Matcher m(p);
    for (const char* n : names)
      EXPECT_EQ(m(n), wildcard::Matches(p, n)) << "pattern '" << p << "' name '" << n << "'";
  }
}

}  // namespace
