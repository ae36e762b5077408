// The words of the preview pane: where in a document or archive a place is, and the count line.
#include <gtest/gtest.h>

#include "search/window/PlaceTexts.h"

namespace {

TEST(PlaceTexts, WhereNamesMembersPagesSlidesSheetsAndCells) {
  struct Case {
    extract::TextPlace where;
    const char* text;
  } cases[] = {
      {{}, ""},
      {{.page = 3}, "Seite 3"},
      {{.slide = 2}, "Folie 2"},
      {{.slide = 3, .notes = true}, "Folie 3, Notizen"},
      {{.sheet = "Kosten", .cell = "B12"}, "Tabelle Kosten, Zelle B12"},
      {{.members = {"briefe.zip", "2026/mahnung.txt"}}, "in briefe.zip › 2026/mahnung.txt"},
      {{.members = {"akten.zip", "bericht.pdf"}, .page = 7}, "in akten.zip › bericht.pdf, Seite 7"},
  };
  for (const Case& c : cases) EXPECT_EQ(window::WhereText(c.where), c.text);
  // The pane names the row's archive first.
  EXPECT_EQ(window::WhereText({.members = {"2026/mahnung.txt"}}, "briefe.zip"), "in briefe.zip › 2026/mahnung.txt");
  EXPECT_EQ(window::WhereText({.page = 3}, "bericht.pdf"), "Seite 3");
}

TEST(PlaceTexts, CountSaysHowManyAndWhenThereAreMore) {
  EXPECT_EQ(window::PlaceCountText(1, false, false), "1 Fundstelle");
  EXPECT_EQ(window::PlaceCountText(12, false, false), "12 Fundstellen");
  EXPECT_EQ(window::PlaceCountText(12, false, true), "12 Fundstellen …");
  EXPECT_EQ(window::PlaceCountText(1000, true, false), "mehr als 1000 Fundstellen – die ersten 1000 gezeigt");
}

}  // namespace
