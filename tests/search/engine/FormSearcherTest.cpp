// The search for all forms of a text at once, against a plain reference: at every byte, try every
// combination of the variants each position lists. Random texts over letters whose forms and case
// variants differ in length and bytes, with the needle planted in random forms and cases.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "search/engine/ContentScanner.h"
#include "search/engine/FormSearcher.h"
#include "search/engine/TextForms.h"
#include "tests/common/TestDir.h"

namespace {

using Units = std::vector<std::vector<std::string>>;

Units UnitsOf(const TextForm& form) {
  Units units;
  for (size_t i = 0; i < form.Size(); ++i) {
    std::vector<std::string> variants;
    for (char32_t cp : form.At(i))
      if (auto b = EncodeChar(cp, form.encoding)) variants.push_back(*b);
    units.push_back(variants);
  }
  return units;
}

bool MatchesAt(const Units& units, const std::string& hay, size_t at, size_t u) {
  if (u == units.size()) return true;
  for (const std::string& v : units[u])
    if (hay.compare(at, v.size(), v) == 0 && MatchesAt(units, hay, at + v.size(), u + 1)) return true;
  return false;
}

bool ReferenceContains(const std::vector<TextForm>& forms, const std::string& hay) {
  for (const TextForm& form : forms) {
    Units units = UnitsOf(form);
    for (size_t at = 0; at <= hay.size(); ++at)
      if (MatchesAt(units, hay, at, 0)) return true;
  }
  return false;
}

// One occurrence of a form, each position by a random variant.
std::string Plant(const TextForm& form, std::mt19937& rng) {
  std::string out;
  for (const auto& variants : UnitsOf(form)) out += variants[rng() % variants.size()];
  return out;
}

// Letters that fold across byte lengths (ß/ẞ), across encodings (ö, é as one character and as a
// letter with a combining mark), outside Latin-1 (Cyrillic, Greek with two small sigmas and the
// iota that the combining ypogegrammeni folds to), with both bytes different in UTF-8 (ÿ/Ÿ) and
// compatibility letters that normalization replaces (Kelvin sign) or keeps (long s).
const std::vector<std::string> kLetters = {
    "a",      "A",      "s",      "S",      "k",      "\xC3\xA4", "\xC3\x84", "\xC3\xB6", "\xC3\x96",
    "o\xCC\x88", "O\xCC\x88", "\xC3\x9F", "\xE1\xBA\x9E", "\xC5\xBF", "\xE2\x84\xAA", "\xD0\xBF",
    "\xD0\x9F", "\xD1\x80",   "\xD0\xA0", "\xCF\x83", "\xCF\x82", "\xCE\xA3", "\xCE\xB9", "\xCD\x85",
    "\xCE\x99", "\xC3\xBF", "\xC5\xB8", "\xC3\xA9", "e\xCC\x81", "\xCC\x81", "1",
};
const char kNoiseBytes[] = "\x80\xC3\xCC\xD0\xCF\xE1\xBA\x9F\x88\xB6\x96\xF6\xD6\xE4\xFF\x00\x04"
                           "\x1F\x3F\x9E" "aos";
const std::string kNoise(kNoiseBytes, sizeof kNoiseBytes - 1);

std::string RandomText(std::mt19937& rng, size_t pieces, size_t noisePercent) {
  std::string out;
  for (size_t i = 0; i < pieces; ++i) {
    if (rng() % 100 < noisePercent)
      out += kNoise[rng() % kNoise.size()];
    else
      out += kLetters[rng() % kLetters.size()];
  }
  return out;
}

std::vector<TextForm> FormsOf(const std::string& text, bool unicode, bool caseSensitive) {
  if (unicode) return {Utf16TextForm(text, caseSensitive)};
  return NormalTextForms(text, caseSensitive);
}

TEST(FormSearcher, EqualsTheReferenceSearch) {
  std::mt19937 rng(11);
  int found = 0;
  for (int round = 0; round < 4000; ++round) {
    const bool unicode = round % 5 == 0;
    const bool caseSensitive = round % 3 == 0;
    std::string needle = RandomText(rng, 1 + rng() % 5, 0);
    std::vector<TextForm> forms = FormsOf(needle, unicode, caseSensitive);
    std::string hay = RandomText(rng, rng() % 300, 30);
    if (rng() % 2) {
      const TextForm& form = forms[rng() % forms.size()];
      size_t at = rng() % (hay.size() + 1);
      hay.insert(at, Plant(form, rng));
    }
    if (unicode && rng() % 2) hay.insert(0, 1, 'x');  // the other alignment
    const bool expected = ReferenceContains(forms, hay);
    found += expected;
    FormSearcher searcher;
    searcher.Prepare(forms);
    const auto* data = reinterpret_cast<const unsigned char*>(hay.data());
    for (auto kernel : findkernel::AllKernels()) {
      searcher.UseKernel(kernel);
      ASSERT_EQ(searcher.Contains(data, hay.size()), expected)
          << "round " << round << " needle '" << needle << "' hay '" << hay << "'";
    }
    ASSERT_EQ(searcher.ContainsLinear(data, hay.size()), expected) << "round " << round;
  }
  // Both answers came often enough to mean something.
  EXPECT_GT(found, 1000);
  EXPECT_LT(found, 3000);
}

// A file read in small pieces: every occurrence across a piece border is found, in every form,
// the carried bytes being as long as the longest occurrence.
TEST(ContentScanner, FindsEveryFormAcrossPieceBorders) {
  TestDir dir;
  std::mt19937 rng(5);
  const size_t pieces[] = {1, 2, 3, 5, 16, 100};
  for (int round = 0; round < 300; ++round) {
    std::vector<TextForm> forms = FormsOf(RandomText(rng, 1 + rng() % 4, 0), round % 4 == 0, round % 3 == 0);
    std::string hay = RandomText(rng, rng() % 200, 30);
    if (rng() % 2) hay.insert(rng() % (hay.size() + 1), Plant(forms[rng() % forms.size()], rng));
    std::string path = dir.File("r", hay);
    const PreparedSearch search = PrepareSearch(forms);
    for (size_t piece : pieces) {
      ContentScanner scanner(search, {.pieceSize = piece});
      ASSERT_EQ(scanner.FileContains(path), ReferenceContains(forms, hay)) << "round " << round;
    }
  }
}

// Candidates that keep almost matching: the search changes to the linear matcher and still finds
// an occurrence far behind, in any form, and nothing where there is none.
TEST(FormSearcher, NearMissesStayExact) {
  const std::string runs(300000, 'a');
  const std::string many(200, 'a');
  const struct {
    std::string needle;
    std::string hay;
    bool expected;
  } cases[] = {
      {"\xC3\xB6" + many, runs, false},
      {"\xC3\xB6" + many, runs + "O\xCC\x88" + many, true},
      {"\xC3\xB6" + many, runs + "\xD6" + many, true},
      {many + "\xC3\x9F", runs + "\xE1\xBA\x9E", true},
      {many + "\xC3\x9F", runs + "ss", false},
      {"a\xC3\xA4" + many, runs + "A\xC3\x84" + runs, true},
  };
  for (const auto& c : cases) {
    FormSearcher searcher;
    searcher.Prepare(NormalTextForms(c.needle, false));
    EXPECT_EQ(searcher.Contains(reinterpret_cast<const unsigned char*>(c.hay.data()), c.hay.size()), c.expected)
        << c.needle.substr(0, 8);
  }
}

// The Unicode option folds whole 16-bit characters: "š" (61 01) once matched "Ł" (41 01) because
// its low byte was folded like the letter a.
TEST(FormSearcher, UnicodeFoldsCharactersNotBytes) {
  auto utf16 = [](std::u16string s) {
    std::string out;
    for (char16_t u : s) out += {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
    return out;
  };
  const struct {
    std::string text;
    std::string hay;
    bool expected;
  } cases[] = {
      {"\xC5\xA1", utf16(u"\u0141"), false},                 // š, Ł
      {"\xC5\xA1", utf16(u"\u0160"), true},                  // š, Š
      {"\xC3\xA4", utf16(u"x\u00C4"), true},                 // ä, Ä
      {"\xD0\xBF\xD1\x80\xD0\xB8", utf16(u"\u041F\u0420\u0418"), true},  // при, ПРИ
      {"\xC3\x9F", utf16(u"\u1E9E"), true},                  // ß, ẞ
      {"\xC3\x9F", utf16(u"ss"), false},
      {"k", utf16(u"\u212A"), false},                         // the Kelvin sign is no ASCII k
  };
  for (const auto& c : cases) {
    FormSearcher searcher;
    searcher.Prepare({Utf16TextForm(c.text, false)});
    EXPECT_EQ(searcher.Contains(reinterpret_cast<const unsigned char*>(c.hay.data()), c.hay.size()), c.expected)
        << c.text;
  }
}

// Only the forms that differ are searched: an ASCII text is one plain needle, and forms share a
// filter where their common part holds rare bytes; where it holds only common letters, the rare
// bytes of each form make better filters.
TEST(FormSearcher, FormsThatAgreeShareTheirSearch) {
  const struct {
    std::string text;
    bool caseSensitive;
    size_t filters;
  } cases[] = {
      {"Rechnung", false, 1},
      {"Rechnung", true, 1},
      {"gr\xC3\xB6\xC3\x9F" "enordnung", false, 3},
      {"gr\xC3\xB6\xC3\x9F" "enordnung", true, 3},
      {"Gr\xC3\xB6\xC3\x9F" "e-4711", false, 1},
      {"\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", false, 1},  // привет: NFC = NFD
      {"\xC3\xB6", false, 3},
  };
  for (const auto& c : cases) {
    FormSearcher searcher;
    searcher.Prepare(NormalTextForms(c.text, c.caseSensitive));
    EXPECT_EQ(searcher.FilterCount(), c.filters) << c.text;
  }
}

}  // namespace
