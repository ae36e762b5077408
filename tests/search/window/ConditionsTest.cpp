// The pane "Weitere Bedingungen": F2 and its button show and hide it and the window grows by its
// room, its fields filter a run (days, sizes, folders to skip), a value it cannot read stops the run
// with a message naming the field, the note "Bedingungen aktiv" shows conditions set in the hidden
// pane, and the pane and its fields are kept in the settings file.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <ctime>

#include "search/window/Conditions.h"
#include "search/window/ConditionsPane.h"
#include "search/window/PictureBox.h"
#include "support/ini/IniStorage.h"
#include "tests/search/window/WindowFixture.h"

namespace {

class ConditionsTest : public WindowFixture {
 protected:
  window::Conditions& Conditions() { return Window().Conditions(); }
  window::ConditionsPane* Pane() { return Conditions().Pane(); }
  QWidget* Note() { return Conditions().Note(); }
  // The fields in the order of ConditionTexts.
  void Fill(const window::ConditionTexts& texts) { Pane()->SetTexts(texts); }
};

// The fields' texts in their order; the ones not given empty.
window::ConditionTexts Texts(std::string from, std::string before = "", std::string min = "", std::string max = "",
                             std::string skip = "") {
  return {std::move(from), std::move(before), std::move(min), std::move(max), std::move(skip)};
}

// 00:00 local time of a day.
int64_t LocalMidnight(int year, int month, int day) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&tm));
}

// Hidden by default; F2 (wherever the focus is) and the button show and hide it, in both forms of
// the window, which grows by the pane's room while it is shown and gives it back after.
TEST_F(ConditionsTest, F2AndTheButtonShowAndHideThePaneAndTheWindowMakesRoomForIt) {
  F_SONDRL& w = Window();
  EXPECT_FALSE(Conditions().Wanted());
  EXPECT_FALSE(Pane()->isVisible());
  EXPECT_FALSE(w.cmdConditions()->isChecked());
  EXPECT_EQ(w.cmdConditions()->toolTip(), "Weitere Bedingungen zeigen oder verbergen (F2)");
  EXPECT_EQ(Pane()->title(), "Weitere Bedingungen");

  for (ArrangeMode form : {ArrangeMode::Collapse, ArrangeMode::Expand}) {
    SCOPED_TRACE(static_cast<int>(form));
    w.ArrangeWindow(form);
    Settle();
    const int height = w.height(), contTop = w.Cont()->y();

    QTest::keyClick(&w, Qt::Key_F2);
    Settle();
    EXPECT_TRUE(Pane()->isVisible()) << "seen in the collapsed form too: conditions are set before a run";
    EXPECT_TRUE(w.cmdConditions()->isChecked());
    const int room = w.height() - height;
    EXPECT_GE(room, Pane()->height()) << "the window grows by the pane";
    EXPECT_EQ(w.Cont()->y() - contTop, room) << "the results frame moves down by as much";
    EXPECT_EQ(Pane()->y(), contTop) << "the pane takes the results frame's place";

    // F2 from an input line, and the button, hide it again.
    Editor(w.txtFnam())->setFocus();
    QTest::keyClick(Editor(w.txtFnam()), Qt::Key_F2);
    Settle();
    EXPECT_FALSE(Pane()->isVisible());
    EXPECT_EQ(w.height(), height);
    EXPECT_EQ(w.Cont()->y(), contTop);
    QTest::mouseClick(w.cmdConditions(), Qt::LeftButton);
    Settle();
    EXPECT_TRUE(Conditions().Wanted());
    EXPECT_EQ(w.height(), height + room);
    QTest::mouseClick(w.cmdConditions(), Qt::LeftButton);
    Settle();
    EXPECT_FALSE(Conditions().Wanted());
    EXPECT_EQ(w.height(), height);
  }
}

// A tree with an old and a new file, a small and a large one, and files in folders to skip: each
// field (and all of them together) lists just the files it keeps.
TEST_F(ConditionsTest, TheFieldsFilterASearch) {
  TestDir tree;
  const int64_t jan2024 = LocalMidnight(2024, 1, 1);
  tree.File("f/alt.txt", "alt");
  tree.SetTime("f/alt.txt", jan2024 - 1);  // the last second before the day
  tree.File("f/neu.txt", "neu");
  tree.SetTime("f/neu.txt", jan2024);  // the day's first second
  tree.File("f/klein.txt", std::string(1023, 'k'));
  tree.File("f/gross.txt", std::string(1024, 'g'));
  tree.File("f/.git/objekt.txt", "x");
  tree.File("f/sub/node_modules/paket.txt", "x");
  tree.File("f/sub/behalten.txt", "x");
  const int64_t feb2024 = LocalMidnight(2024, 2, 1);
  for (const char* rel : {"klein.txt", "gross.txt", ".git/objekt.txt", "sub/node_modules/paket.txt", "sub/behalten.txt"})
    tree.SetTime(std::string("f/") + rel, feb2024);
  const std::set<std::string> all = {"alt.txt",         "neu.txt",
                                     "klein.txt",       "gross.txt",
                                     ".git/objekt.txt", "sub/node_modules/paket.txt",
                                     "sub/behalten.txt"};
  std::set<std::string> allButOld = all, allButLarge = all;
  allButOld.erase("alt.txt");
  allButLarge.erase("gross.txt");
  struct Case {
    window::ConditionTexts texts;
    std::set<std::string> rows;
  } cases[] = {
      {{}, all},
      {Texts("01.01.2024"), allButOld},
      {Texts("2024-01-01"), allButOld},
      {Texts("", " 01.01.2024 "), {"alt.txt"}},  // blanks around a value are no part of it
      {Texts("", "", "1K"), {"gross.txt"}},
      {Texts("", "", "", "1023"), allButLarge},
      {Texts("", "", "", "", ".git; node_modules"), {"alt.txt", "neu.txt", "klein.txt", "gross.txt", "sub/behalten.txt"}},
      {Texts("", "", "", "", "*"), {"alt.txt", "neu.txt", "klein.txt", "gross.txt"}},  // the start folder is read
      {Texts("2024-01-01", "2024-03-01", "1k", "", ".git;node_modules"), {"gross.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texts.changedFrom + "|" + c.texts.changedBefore + "|" + c.texts.minSize + "|" + c.texts.maxSize +
                 "|" + c.texts.skipFolders);
    Fill(c.texts);
    Search("*.txt", tree.Path("f"));
    EXPECT_EQ(RowNamesUnder(tree.Path("f")), c.rows);
  }
}

// A field that holds no date or size: a message names it, the run does not start (no rows, the
// window stays as it was), and the pane shows the field with the focus, even when it was hidden.
TEST_F(ConditionsTest, AValueThatIsNoDateOrSizeStopsTheSearchWithAMessageNamingTheField) {
  TestDir tree;
  tree.File("f/a.txt", "a");
  struct Case {
    window::ConditionTexts texts;
    const char* field;
    const char* says;
  } cases[] = {
      {Texts("31.02.2026"), "Geändert ab", "Ungültiges Datum bei \"Geändert ab\": 31.02.2026"},
      {Texts("", "2026/12/31"), "Geändert vor", "Ungültiges Datum bei \"Geändert vor\": 2026/12/31"},
      {Texts("", "", "1,5M"), "Größe mindestens", "Ungültige Größe bei \"Größe mindestens\": 1,5M"},
      {Texts("", "", "", "-1"), "Größe höchstens", "Ungültige Größe bei \"Größe höchstens\": -1"},
      {Texts("", "", "", "10T"), "Größe höchstens", "Ungültige Größe bei \"Größe höchstens\": 10T"},
      {Texts("1.1.2024"), "Geändert ab", "Ungültiges Datum bei \"Geändert ab\": 1.1.2024"},
  };
  F_SONDRL& w = Window();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    Conditions().SetWanted(false);
    Fill(c.texts);
    const int height = w.height();
    MessageRecorder messages;
    Search("*.txt", tree.Path("f"));
    Settle();
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].first, "Suche");
    EXPECT_EQ(messages.Messages()[0].second.substr(0, std::string(c.says).size()), c.says);
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(w.ResultsShown()) << "the run never began";
    EXPECT_TRUE(w.cmdStart()->isEnabled());
    EXPECT_FALSE(w.Running());
    EXPECT_TRUE(Pane()->isVisible());
    EXPECT_GT(w.height(), height) << "the pane came into sight";
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(qobject_cast<QLineEdit*>(focus), nullptr);
    EXPECT_EQ(window::ConditionsPane::Caption(qobject_cast<QLineEdit*>(focus)), QString::fromUtf8(c.field));
  }
  // Mended, the same search runs.
  Fill(window::ConditionTexts{});
  Search("*.txt", tree.Path("f"));
  EXPECT_EQ(Rows().size(), 1u);
}

// The note stands beside the status line exactly while the pane is hidden and a field sets a
// condition (or holds a text that would stop the run); a click on it shows the pane.
TEST_F(ConditionsTest, TheNoteSaysConditionsAreSetOnlyWhileThePaneIsHidden) {
  TestDir tree;
  tree.File("f/a.txt", "a");
  F_SONDRL& w = Window();
  Search("*.txt", tree.Path("f"));
  ASSERT_TRUE(w.ResultsShown());
  EXPECT_EQ(Conditions().Note()->text(), "Bedingungen aktiv");
  struct Case {
    bool paneShown;
    window::ConditionTexts texts;
    bool note;
  } cases[] = {
      {false, {}, false},
      {false, Texts("", "", "", "", " ; "), false},  // blanks and separators set nothing
      {false, Texts("01.01.2024"), true},
      {false, Texts("", "31.12.2026"), true},
      {false, Texts("", "", "1K"), true},
      {false, Texts("", "", "", "0"), true},
      {false, Texts("", "", "", "", ".git"), true},
      {false, Texts("kein Datum"), true},
      {true, Texts("01.01.2024", "", "1K", "", ".git"), false},
      {true, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.paneShown ? "shown " : "hidden ") + c.texts.changedFrom + "|" + c.texts.changedBefore +
                 "|" + c.texts.minSize + "|" + c.texts.maxSize + "|" + c.texts.skipFolders);
    Conditions().SetWanted(c.paneShown);
    Fill(c.texts);
    Settle();
    EXPECT_EQ(Note()->isVisible(), c.note);
    if (!c.note) continue;
    // Between the status line and the picture, covering neither.
    EXPECT_LT(w.lblStat()->geometry().right(), Note()->x());
    EXPECT_LT(Note()->geometry().right(), w.imgE()->x());
    EXPECT_EQ(Note()->y(), w.lblStat()->y());
  }
  Conditions().SetWanted(false);
  Fill(Texts("", "", "", "", ".git"));
  ASSERT_TRUE(Note()->isVisible());
  QTest::mouseClick(Note(), Qt::LeftButton);
  Settle();
  EXPECT_TRUE(Pane()->isVisible());
  EXPECT_FALSE(Note()->isVisible());
  EXPECT_GE(w.lblStat()->width(), w.imgE()->x() - TwipsToPixelsX(120)) << "the status line takes the room again";
}

// Whether the pane is shown and every field survive a restart; emptied fields stay empty.
TEST_F(ConditionsTest, ThePaneAndItsFieldsAreKeptInTheSettingsFile) {
  const window::ConditionTexts texts{"31.12.2026", "2027-01-31", "10K", "2G", ".git;node_modules;.cache"};
  Window();
  Conditions().SetWanted(true);
  Fill(texts);
  Reopen();
  EXPECT_TRUE(Conditions().Wanted());
  EXPECT_TRUE(Pane()->isVisible());
  EXPECT_EQ(Pane()->Texts(), texts);
  EXPECT_EQ(ReadIniValue(Window().SettingsIniFile(), "Conditions", "SkipFolders", ""), texts.skipFolders);
  const int shownHeight = Window().height();

  Conditions().SetWanted(false);
  Fill(Texts("", "", "10K"));
  Reopen();
  EXPECT_FALSE(Conditions().Wanted());
  EXPECT_FALSE(Pane()->isVisible());
  EXPECT_EQ(Pane()->Texts(), Texts("", "", "10K"));
  EXPECT_LT(Window().height(), shownHeight) << "a hidden pane takes no room at the start";
  Window().ArrangeWindow(ArrangeMode::Expand);
  Settle();
  EXPECT_TRUE(Note()->isVisible()) << "the restored condition is announced";
}

}  // namespace
