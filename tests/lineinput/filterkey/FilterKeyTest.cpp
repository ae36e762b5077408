// The key filters as one table: keys typed one by one, what arrives.
#include <gtest/gtest.h>

#include <QLocale>
#include <QString>

#include "lineinput/FilterKey.h"
#include "lineinput/KeyAscii.h"

namespace {

// Types `keys` through the filter: the text that arrives.
QString Type(const QString& keys, int style, const std::string& mask = "*") {
  QString out;
  for (char32_t cp : keys.toUcs4()) {
    short k = KeyAsciiFromCodePoint(cp);
    bool kept = FilterKey(k, style, mask);
    EXPECT_EQ(kept || style == 0, k != 0);
    if (k != 0) out += QString::fromUcs4(std::u32string(1, CodePointFromKeyAscii(k)).c_str(), 1);
  }
  return out;
}

struct TypedCase {
  int style;
  const char* mask;
  const char* keys;  // UTF-8
  const char* result;
};

TEST(FilterKey, TypedTexts) {
  const TypedCase cases[] = {
      {0, "*", "aÄ1-ß€", "aÄ1-ß€"},
      {1, "*", "straße 1-ä", "STRAßE 1-Ä"},
      {1, "*", "ÄÖÜäöü", "ÄÖÜÄÖÜ"},
      {2, "*", "aä1-Zö", "AÄZÖ"},
      {2, "*", "ÜÖÄüöä", "ÜÖÄÜÖÄ"},
      {3, "*", "bäÄB1", "BB"},
      {4, "*", "ABC Ä1", "abc ä1"},
      {4, "*", "äöüÄÖÜ", "äöüäöü"},
      {5, "*", "aBÖ1 ", "abö"},
      {5, "*", "üöäÜÖÄ", "üöäüöä"},
      {6, "*", "ÄBa1ü", "ba"},
      {7, "*", "1.5e3+-E,x", "1,5e3+-E,"},
      {8, "*", "24.12.2024 10:30", "24-12-2024 10:30"},
      {8, "*", "1/2 pm AMx", "1-2 pm AM"},
      {9, "ABC", "AaBcCD", "ABC"},
      {9, "äx", "ÄäXx", "äx"},
      {9, "", "abc", ""},
      {9, "*", "any ß", "any ß"},
      {10, "*", "09afAFgG", "09AFAF"},
      {11, "*", "+12-3.4e", "+12-34"},
      {13, "*", "10:3a0", "10:30"},
      {14, "*", "ab12äß", "AB12Ä"},
      {14, "*", "Ä9Ö8Ü", "Ä9Ö8Ü"},
      {15, "*", "&hff", "&HFF"},
      {15, "*", "0Xab", "0xAB"},
      {15, "*", "gz", ""},
      {16, "*", "aB-", "aB-"},
      {-1, "*", "aB-", "aB-"},
  };
  for (const TypedCase& c : cases) {
    EXPECT_EQ(Type(QString::fromUtf8(c.keys), c.style, c.mask), QString::fromUtf8(c.result))
        << "style " << c.style << " keys " << c.keys;
  }
}

TEST(FilterKey, ControlKeys) {
  // Copy, backspace, tab, enter, paste and cut pass every filter; Ctrl+A and Ctrl+Z only those
  // that let other characters through.
  for (int style = -1; style <= 16; ++style) {
    for (short k : {3, 8, 9, 13, 22, 24}) {
      short code = k;
      EXPECT_TRUE(FilterKey(code, style, "ABC")) << style << " " << k;
      EXPECT_EQ(code, k);
    }
    bool passesOthers = style == 0 || style == 1 || style == 4 || style < 0 || style > 15;
    for (short k : {1, 26}) {
      short code = k;
      FilterKey(code, style, "ABC");
      EXPECT_EQ(code, passesOthers ? k : 0) << style << " " << k;
      code = k;
      FilterKey(code, 9, "*");
      EXPECT_EQ(code, k);
    }
  }
}

TEST(FilterKey, UmlautsByWindows1252Codes) {
  struct Case { short in; int style; short out; } cases[] = {
      {228, 1, 196}, {246, 2, 214}, {252, 14, 220}, {196, 4, 228}, {214, 5, 246}, {220, 6, 0},
      {228, 3, 0}, {223, 2, 0}, {223, 1, 223}, {233, 1, 233}, {233, 2, 0},
  };
  for (const Case& c : cases) {
    short k = c.in;
    FilterKey(k, c.style, "*");
    EXPECT_EQ(k, c.out) << c.in << " style " << c.style;
  }
}

TEST(FilterKey, LocaleSeparators) {
  QLocale saved;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(Type("1.5", 12), "1,5");
  EXPECT_EQ(Type("1,000", 12), "1,000");  // the filter does not look at the text typed so far
  EXPECT_EQ(Type("-+x;", 12), "-+");
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(Type("1,5", 12), "1.5");
  EXPECT_EQ(Type("2.5", 12), "2.5");
  QLocale::setDefault(saved);
}

TEST(FilterKey, CodesOutsideTheCodePage) {
  // A character the code page cannot hold keeps its own code and is never taken for another.
  short k = KeyAsciiFromCodePoint(U'ł');
  EXPECT_GT(static_cast<uint16_t>(k), 255);
  EXPECT_EQ(CodePointFromKeyAscii(k), U'ł');
  EXPECT_EQ(KeyAsciiFromCodePoint(U'€'), 128);
  EXPECT_EQ(Type("ł", 0), "ł");
  EXPECT_EQ(Type("ł", 1), "ł");
  EXPECT_EQ(Type("ł", 2), "");
  EXPECT_EQ(Type("łx", 9, "ł"), "ł");
}

}  // namespace
