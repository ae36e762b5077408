// The words of the preview pane: where in a document or archive a place is, and the count line.
#include <gtest/gtest.h>

#include "search/window/PlaceTexts.h"

namespace {

using Step = extract::PlaceStep;

// Each place lists its steps from outer to inner; members are joined by "›" after "in", and a
// page, notes or cell follows a comma, so an empty place gives an empty text.
TEST(PlaceTexts, WhereNamesMembersPagesSlidesSheetsAndCells) {
  struct Case {
    extract::TextPlace where;
    const char* text;
  } cases[] = {
      {{}, ""},
      {{Step::Page(3)}, "Seite 3"},
      {{Step::Slide(2)}, "Folie 2"},
      {{Step::Slide(3), Step::Notes()}, "Folie 3, Notizen"},
      {{Step::Sheet("Kosten"), Step::Cell("B12")}, "Tabelle Kosten, Zelle B12"},
      {{Step::Member("briefe.zip"), Step::Member("2026/mahnung.txt")}, "in briefe.zip › 2026/mahnung.txt"},
      {{Step::Member("akten.zip"), Step::Member("bericht.pdf"), Step::Page(7)}, "in akten.zip › bericht.pdf, Seite 7"},
  };
  for (const Case& c : cases) EXPECT_EQ(window::WhereText(c.where), c.text);
  // The pane names the row's archive first.
  EXPECT_EQ(window::WhereText({Step::Member("2026/mahnung.txt")}, "briefe.zip"), "in briefe.zip › 2026/mahnung.txt");
  // A row name is put in front only when the place starts with a member, so a page alone stays
  // "Seite 3".
  EXPECT_EQ(window::WhereText({Step::Page(3)}, "bericht.pdf"), "Seite 3");
}

TEST(PlaceTexts, CountSaysHowManyAndWhenThereAreMore) {
  EXPECT_EQ(window::PlaceCountText(1, false, false), "1 Fundstelle");
  EXPECT_EQ(window::PlaceCountText(12, false, false), "12 Fundstellen");
  // The third flag adds a trailing ellipsis, as the pane's count line shows while it is still
  // reading.
  EXPECT_EQ(window::PlaceCountText(12, false, true), "12 Fundstellen …");
  // The second flag says the list was cut at the count given.
  EXPECT_EQ(window::PlaceCountText(1000, true, false), "mehr als 1000 Fundstellen – die ersten 1000 gezeigt");
}

}  // namespace
