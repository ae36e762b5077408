/*
 * Puts a menu with a separator, a first recent entry and a browse action under QtMenuArray, then
 * lets LastFileMenu drive it. LastFileMenu loads two folders from an ini file, one of them with a
 * name that is not UTF-8. The test checks item texts, visibility, the raw bytes kept in the tags,
 * a click, removal, and reloading an element whose action was deleted.
 */
#include "recent/QtMenuArray.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>

#include "recent/LastFileMenu.h"
#include "support/ini/IniStorage.h"
#include "tests/common/TestDir.h"

namespace {

QStringList Texts(const QMenu& menu) {
  QStringList t;
  // Separators show as "-" and invisible items get " (hidden)", so one list compares text and
  // visibility together.
  for (QAction* a : menu.actions()) t << (a->isSeparator() ? "-" : a->text()) + (a->isVisible() ? "" : " (hidden)");
  return t;
}

TEST(QtMenuArray, RecentFoldersInAPopupMenu) {
  // The offscreen platform lets QApplication start without a display, unless the caller already
  // chose a platform.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "recent_qt_test";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);

  TestDir dir;
  std::string a = dir.Folder("a"), b = dir.Folder("b\xFF");  // a name that is no UTF-8
  std::string ini = dir.Path("dateisuche.ini");
  WriteIniValue(ini, "Files", "01", a);
  WriteIniValue(ini, "Files", "02", b);

  QMenu menu;
  QAction* separator = menu.addSeparator();
  QAction* first = menu.addAction("mnuPat(1)");
  menu.addAction("Durchsuchen...");
  QtMenuArray array(&menu);
  // Existing items become elements 0 and 1. The later elements are placed before "Durchsuchen...",
  // as the expected list shows.
  array.AddExisting(0, separator);
  array.AddExisting(1, first);

  LastFileMenu fm;
  fm.RequestMenuName = [&](MenuArray*& m) { m = &array; };
  std::string clicked;
  fm.MenuItemClick = [&](int32_t&, int32_t&, std::string& fn) { clicked = fn; };
  array.Click = [&](int32_t index) { fm.SelectItem(index); };
  fm.InitClass(&menu, 1, 4, 0);
  fm.SetFilePathTyp(1);
  fm.SetFileDisplayStyle(1);
  fm.LoadFromINI(ini, "Files");

  // b is decoded with fromUtf8 because that decoding is the text the menu shows.
  QString qa = QString::fromStdString(a), qb = QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size()));
  // Slots 3 and 4 exist but are hidden and have empty names.
  EXPECT_EQ(Texts(menu), (QStringList{"-", "&1: " + qa, "&2: " + qb, "&3:  (hidden)", "&4:  (hidden)", "Durchsuchen..."}));
  EXPECT_EQ(fm.GetVisibleCount(), 2);
  EXPECT_EQ(array.Action(2)->data().toByteArray().toStdString(), b);  // the tag keeps the bytes

  // Clicking the second entry reports its original bytes and moves it to the first place.
  menu.actions()[2]->trigger();
  EXPECT_EQ(clicked, b);
  EXPECT_EQ(menu.actions()[1]->text(), "&1: " + qb);
  EXPECT_EQ(array.Tag(1), b);

  fm.RemoveItem(1);
  fm.RemoveItem(1);
  // Once no entries are left, the separator is hidden too.
  EXPECT_EQ(Texts(menu).first(), "- (hidden)");
  EXPECT_EQ(fm.GetVisibleCount(), 0);

  // An element whose action is gone counts as missing and can be loaded again.
  delete array.Action(3);
  EXPECT_FALSE(array.Exists(3));
  EXPECT_TRUE(array.Load(3));
  EXPECT_EQ(menu.actions().indexOf(array.Action(3)), 3);
}

}  // namespace
