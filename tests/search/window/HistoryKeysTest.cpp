// The "Enthaltener Text" history under the keyboard and the mouse: the arrow keys in the closed box
// show the entries in the list's order and leave the history as it is; a pick from the opened list
// moves the entry to the top.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>
#include <cstdio>
#include <string>
#include <vector>

#include "support/ini/IniStorage.h"
#include "tests/search/window/WindowFixture.h"

namespace {

class HistoryKeysTest : public WindowFixture {
 protected:
  // Ten texts in the history file, as earlier runs of the program left them.
  void SetUp() override {
    const char* const texts[] = {"Rechnung", "Größe",  "77;90", "Angebot", "Zahlung",
                                 "Mahnung",  "Vertrag", "Liste", "Brief",   "Kunde"};
    int position = 0;
    for (const char* text : texts) {
      char key[8];
      std::snprintf(key, sizeof key, "%02d", ++position);
      WriteIniValue(HistoryIni(), "SearchCache", key, text);
    }
  }
  CBLineIn* Line() { return Window().txtsfor(); }
  QComboBox* Box() { return Line()->ComboControl(); }
  std::string Shown() { return Line()->Text().toStdString(); }
  std::vector<std::string> History() {
    std::vector<std::string> list;
    for (int i = 0; i < Line()->ListCount(); ++i) list.push_back(Line()->List(i).toStdString());
    return list;
  }
  // The history as it is now, with the entry at `index` moved to the top.
  std::vector<std::string> WithOnTop(int index) {
    std::vector<std::string> list = History();
    const std::string entry = list[index];
    list.erase(list.begin() + index);
    list.insert(list.begin(), entry);
    return list;
  }
};

TEST_F(HistoryKeysTest, ArrowKeysInTheClosedBoxBrowseInTheListsOrder) {
  const std::vector<std::string> history = History();
  ASSERT_EQ(history.size(), 10u);
  ASSERT_EQ(Shown(), "");
  for (int i = 0; i < 6; ++i) QTest::keyClick(Box(), Qt::Key_Down);
  EXPECT_EQ(Shown(), history[5]);
  EXPECT_EQ(History(), history);
  QTest::keyClick(Box(), Qt::Key_Up);
  EXPECT_EQ(Shown(), history[4]);
  EXPECT_EQ(History(), history);
  EXPECT_FALSE(Box()->view()->isVisible());
}

TEST_F(HistoryKeysTest, APickFromTheOpenedListMovesTheEntryToTheTop) {
  QAbstractItemView* list = Box()->view();
  for (int i = 0; i < 3; ++i) QTest::keyClick(Box(), Qt::Key_Down);  // browsing first

  // Enter on an entry of the opened list.
  std::vector<std::string> expected = WithOnTop(6);
  Box()->showPopup();
  list->setCurrentIndex(Box()->model()->index(6, 0));
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(Shown(), expected.front());
  EXPECT_EQ(History(), expected);

  // A mouse click on one.
  expected = WithOnTop(8);
  Box()->showPopup();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    list->visualRect(Box()->model()->index(8, 0)).center());
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(Shown(), expected.front());
  EXPECT_EQ(History(), expected);
}

}  // namespace
