// The forms a contained text is found in: normal text in Windows-1252, UTF-8 composed and UTF-8
// decomposed, unicode in UTF-16LE, each with or without case folding; value lists as bytes. Every
// stored word is written byte for byte here, so no editor's normalization can change what a test
// means.
#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "search/engine/ContentMatcher.h"
#include "search/engine/SearchCriteria.h"
#include "search/engine/UnicodeData.h"
#include "tests/common/EntryCheck.h"
#include "tests/common/TestDir.h"

namespace {

std::string Utf16Le(std::u16string_view text) {
  std::string bytes;
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

// One word per file, named by the word and the form it is stored in.
const std::map<std::string, std::string>& StoredWords() {
  static const std::map<std::string, std::string> words = {
      {"größe.cp1252", "gr\xF6\xDF" "e"},
      {"größe.nfc", "gr\xC3\xB6\xC3\x9F" "e"},
      {"größe.nfd", "gro\xCC\x88\xC3\x9F" "e"},
      {"größe.utf16", Utf16Le(u"gr\u00F6\u00DFe")},
      {"GRÖßE.cp1252", "GR\xD6\xDF" "E"},
      {"GRÖßE.nfc", "GR\xC3\x96\xC3\x9F" "E"},
      {"GRÖßE.nfd", "GRO\xCC\x88\xC3\x9F" "E"},
      {"GRÖßE.utf16", Utf16Le(u"GR\u00D6\u00DFE")},
      {"GRÖẞE.nfc", "GR\xC3\x96\xE1\xBA\x9E" "E"},  // capital sharp s U+1E9E
      {"GRÖẞE.nfd", "GRO\xCC\x88\xE1\xBA\x9E" "E"},
      {"GRÖSSE.nfc", "GR\xC3\x96SSE"},
      {"Fußnote.cp1252", "Fu\xDFnote"},
      {"Fußnote.nfc", "Fu\xC3\x9Fnote"},
      {"5µm.cp1252", "5\xB5m"},          // micro sign U+00B5
      {"5µm.nfc", "5\xC2\xB5m"},
      {"5μm.nfc", "5\xCE\xBCm"},        // Greek small mu U+03BC
      {"schon.ascii", "schon"},
      {"ſchon.nfc", "\xC5\xBF" "chon"},  // long s U+017F
      {"привет.nfc", "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
      {"ПРИВЕТ.nfc", "\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2"},
      {"ПРИВЕТ.utf16", Utf16Le(u"\u041F\u0420\u0418\u0412\u0415\u0422")},
      {"λογος.nfc", "\xCE\xBB\xCE\xBF\xCE\xB3\xCE\xBF\xCF\x82"},  // ends in final sigma U+03C2
      {"ΛΟΓΟΣ.nfc", "\xCE\x9B\xCE\x9F\xCE\x93\xCE\x9F\xCE\xA3"},
      {"qÿq.cp1252", "q\xFFq"},
      {"qÿq.nfc", "q\xC3\xBFq"},
      {"qÿq.nfd", "qy\xCC\x88q"},
      {"QŸQ.cp1252", "Q\x9FQ"},
      {"QŸQ.nfc", "Q\xC5\xB8Q"},  // U+0178: both bytes differ from ÿ's
      {"QŸQ.nfd", "QY\xCC\x88Q"},
      {"KELVIN.ascii", "KELVIN"},
      {"KELVIN-sign.nfc", "\xE2\x84\xAA" "ELVIN"},  // Kelvin sign U+212A
      // Iota, capital iota, the combining ypogegrammeni U+0345 and the prosgegrammeni U+1FBE all
      // fold to iota; U+1FBE is the one whose decomposed form does not change when folded.
      {"ι᾿.utf16", Utf16Le(u"\u03B9\u1FBE")},
      {"ΙΙ.utf16", Utf16Le(u"\u0399\u0399")},
      {"᾿ͅ.utf16", Utf16Le(u"\u1FBE\u0345")},
  };
  return words;
}

TEST(TextForms, EachTextFindsExactlyTheFormsOfItsWord) {
  TestDir dir;
  for (const auto& [name, bytes] : StoredWords()) dir.File(name, bytes);

  const auto N = TextMode::Normal;
  const auto U = TextMode::Unicode;
  const bool exact = true, folded = false;
  const struct {
    const char* what;
    std::string text;  // UTF-8 as typed
    TextMode mode;
    bool caseSensitive;
    std::set<std::string> found;  // every other file must not be found
  } cases[] = {
      {"größe exact", "gr\xC3\xB6\xC3\x9F" "e", N, exact, {"größe.cp1252", "größe.nfc", "größe.nfd"}},
      {"größe folded: ß and ẞ alike, never SS", "gr\xC3\xB6\xC3\x9F" "e", N, folded,
       {"größe.cp1252", "größe.nfc", "größe.nfd", "GRÖßE.cp1252", "GRÖßE.nfc", "GRÖßE.nfd",
        "GRÖẞE.nfc", "GRÖẞE.nfd"}},
      {"größe typed decomposed", "gro\xCC\x88\xC3\x9F" "e", N, exact,
       {"größe.cp1252", "größe.nfc", "größe.nfd"}},
      {"GRÖßE exact", "GR\xC3\x96\xC3\x9F" "E", N, exact, {"GRÖßE.cp1252", "GRÖßE.nfc", "GRÖßE.nfd"}},
      {"GRÖẞE exact", "GR\xC3\x96\xE1\xBA\x9E" "E", N, exact, {"GRÖẞE.nfc", "GRÖẞE.nfd"}},
      // Windows-1252 has no ẞ: without case it is found there as its small letter ß, exact not at all.
      {"GRÖẞE folded", "GR\xC3\x96\xE1\xBA\x9E" "E", N, folded,
       {"größe.cp1252", "größe.nfc", "größe.nfd", "GRÖßE.cp1252", "GRÖßE.nfc", "GRÖßE.nfd", "GRÖẞE.nfc",
        "GRÖẞE.nfd"}},
      {"FUẞNOTE folded", "FU\xE1\xBA\x9E" "NOTE", N, folded, {"Fußnote.cp1252", "Fußnote.nfc"}},
      {"FUẞNOTE exact", "FU\xE1\xBA\x9E" "NOTE", N, exact, {}},
      // µ folds to Greek μ, which the code page lacks; the micro sign itself stays in it.
      {"5µm folded", "5\xC2\xB5m", N, folded, {"5µm.cp1252", "5µm.nfc", "5μm.nfc"}},
      {"5μm folded: Greek μ finds the micro sign", "5\xCE\xBCm", N, folded, {"5µm.cp1252", "5µm.nfc", "5μm.nfc"}},
      {"5μm exact", "5\xCE\xBCm", N, exact, {"5μm.nfc"}},
      // ſ folds to s, but ASCII letters pair only with ASCII: no form in Windows-1252.
      {"ſ folded", "\xC5\xBF" "chon", N, folded, {"ſchon.nfc"}},
      {"größe unicode exact", "gr\xC3\xB6\xC3\x9F" "e", U, exact, {"größe.utf16"}},
      {"größe unicode folded", "gr\xC3\xB6\xC3\x9F" "e", U, folded, {"größe.utf16", "GRÖßE.utf16"}},
      {"привет exact", "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", N, exact, {"привет.nfc"}},
      {"привет folded", "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", N, folded,
       {"привет.nfc", "ПРИВЕТ.nfc"}},
      {"привет unicode folded", "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", U, folded,
       {"ПРИВЕТ.utf16"}},
      {"ПРИВЕТ unicode exact", "\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2", U, exact,
       {"ПРИВЕТ.utf16"}},
      {"ΛΟΓΟΣ exact", "\xCE\x9B\xCE\x9F\xCE\x93\xCE\x9F\xCE\xA3", N, exact, {"ΛΟΓΟΣ.nfc"}},
      {"ΛΟΓΟΣ folded: Σ and final ς fold alike", "\xCE\x9B\xCE\x9F\xCE\x93\xCE\x9F\xCE\xA3", N, folded,
       {"ΛΟΓΟΣ.nfc", "λογος.nfc"}},
      {"qÿq exact", "q\xC3\xBFq", N, exact, {"qÿq.cp1252", "qÿq.nfc", "qÿq.nfd"}},
      {"qÿq folded", "q\xC3\xBFq", N, folded,
       {"qÿq.cp1252", "qÿq.nfc", "qÿq.nfd", "QŸQ.cp1252", "QŸQ.nfc", "QŸQ.nfd"}},
      {"QŸQ exact", "Q\xC5\xB8Q", N, exact, {"QŸQ.cp1252", "QŸQ.nfc", "QŸQ.nfd"}},
      {"ι᾿ unicode exact", "\xCE\xB9\xE1\xBE\xBE", U, exact, {"ι᾿.utf16"}},
      {"ι᾿ unicode folded: every iota alike", "\xCE\xB9\xE1\xBE\xBE", U, folded,
       {"ι᾿.utf16", "ΙΙ.utf16", "᾿ͅ.utf16"}},
      {"ΙΙ unicode folded", "\xCE\x99\xCE\x99", U, folded, {"ι᾿.utf16", "ΙΙ.utf16", "᾿ͅ.utf16"}},
      {"ASCII k never pairs with the Kelvin sign", "kelvin", N, folded, {"KELVIN.ascii"}},
      // A text that is not UTF-8 (from a Latin-1 terminal) is its own bytes.
      {"raw bytes", "gr\xF6\xDF" "e", N, exact, {"größe.cp1252"}},
      // Value lists stay bytes: the composed ö alone, the decomposed one with the byte pair o/O.
      {"hex C3;B6", "C3;B6", TextMode::Hex, exact, {"größe.nfc"}},
      {"decimal o + U+0308 folded", "111;204;136", TextMode::Decimal, folded,
       {"größe.nfd", "GRÖßE.nfd", "GRÖẞE.nfd"}},
  };
  for (const auto& c : cases) {
    for (const std::string& name : c.found) ASSERT_TRUE(StoredWords().count(name)) << c.what << ": " << name;
    EntryCheck test(SearchCriteria::FromUtf8Input(c.text, c.mode, c.caseSensitive));
    for (const auto& [name, bytes] : StoredWords())
      EXPECT_EQ(test.IsListed(dir.Path(name)), c.found.count(name) == 1) << c.what << ": " << name;
  }
}

// The case classes are those of Unicode's simple folding, for every code point: a class holds
// exactly the characters with the same folding (ASCII and other characters kept apart), so each
// character is in the class of its folding and every member of a class has that same class.
TEST(TextForms, CaseClassesAreThoseOfTheSimpleFoldingForEveryCodePoint) {
  auto fold = [](char32_t cp) { return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(cp), U_FOLD_CASE_DEFAULT)); };
  auto contains = [](const std::vector<char32_t>& v, char32_t cp) { return std::find(v.begin(), v.end(), cp) != v.end(); };
  int faults = 0;
  for (char32_t cp = 0; cp <= 0x10FFFF && faults < 10; ++cp) {
    const std::vector<char32_t> variants = unicodedata::CaseVariants(cp);
    const char32_t folded = fold(cp);
    bool ok = contains(variants, cp) && std::is_sorted(variants.begin(), variants.end());
    for (char32_t v : variants) ok = ok && fold(v) == folded && (v < 0x80) == (cp < 0x80);
    if ((folded < 0x80) == (cp < 0x80)) ok = ok && contains(unicodedata::CaseVariants(folded), cp);
    if (variants.size() > 1)
      for (char32_t v : variants) ok = ok && unicodedata::CaseVariants(v) == variants;
    if (!ok) ++faults;
    EXPECT_TRUE(ok) << "U+" << std::hex << static_cast<uint32_t>(cp);
  }
}

// A word across the border of two 256 KiB read pieces and across the 8,000,000-byte chunk border,
// cut at every byte, in every form of normal text, found exactly and with folded case.
TEST(TextForms, AWordAcrossAReadBorderIsFoundInEveryForm) {
  constexpr long long kPiece = ScannerOptions::kDefaultPieceSize;
  constexpr long long kChunk = ScannerOptions::kChunkSize;
  const std::string forms[] = {"GR\xD6\xDF" "E", "GR\xC3\x96\xC3\x9F" "E", "GRO\xCC\x88\xC3\x9F" "E"};
  TestDir dir;
  EntryCheck exact(SearchCriteria::FromUtf8Input("GR\xC3\x96\xC3\x9F" "E", TextMode::Normal, true));
  EntryCheck folded(SearchCriteria::FromUtf8Input("gr\xC3\xB6\xC3\x9F" "e", TextMode::Normal, false));
  for (long long border : {kPiece, kChunk}) {
    const std::string path = dir.SparseFile("big", border + 100000);
    for (const std::string& word : forms) {
      for (size_t cut = 1; cut < word.size(); ++cut) {
        SCOPED_TRACE("border " + std::to_string(border) + ", word of " + std::to_string(word.size()) +
                     " bytes, " + std::to_string(cut) + " before it");
        const long long at = border - static_cast<long long>(cut);
        dir.WriteAt("big", at, word);
        EXPECT_TRUE(exact.IsListed(path));
        EXPECT_TRUE(folded.IsListed(path));
        dir.WriteAt("big", at, std::string(word.size(), '\0'));
      }
    }
    EXPECT_FALSE(folded.IsListed(path)) << "nothing is left in the file";
  }
}

}  // namespace
