#include "recent/LastFileMenu.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>

#include "support/ini/IniStorage.h"
#include "tests/common/TestDir.h"

namespace {

// A menu array in memory; element 1 is the one of the host's design.
class FakeMenu : public MenuArray {
 public:
  struct Element {
    std::string caption, tag;
    bool visible = true;
  };
  std::map<int32_t, Element> elements;
  int loads = 0;

  bool Load(int32_t index) override {
    if (elements.count(index)) return false;
    elements[index] = Element{};
    ++loads;
    return true;
  }
  bool Exists(int32_t index) const override { return elements.count(index) != 0; }
  std::string Caption(int32_t index) const override { return Exists(index) ? elements.at(index).caption : ""; }
  void SetCaption(int32_t index, const std::string& c) override {
    if (Exists(index)) elements[index].caption = c;
  }
  std::string Tag(int32_t index) const override { return Exists(index) ? elements.at(index).tag : ""; }
  void SetTag(int32_t index, const std::string& t) override {
    if (Exists(index)) elements[index].tag = t;
  }
  bool Visible(int32_t index) const override { return Exists(index) && elements.at(index).visible; }
  void SetVisible(int32_t index, bool v) override {
    if (Exists(index)) elements[index].visible = v;
  }
};

class LastFileMenuTest : public ::testing::Test {
 protected:
  // Binds fm like the main window does: items at menu indices 1..count, folders, shown as stored.
  void Bind(int32_t count = 24, int32_t separator = -1) {
    menu.elements[1] = {"design", "", true};
    if (separator >= 0) menu.elements[separator] = {"-", "", true};
    fm.RequestMenuName = [this](MenuArray*& m) {
      log.push_back("RequestMenuName");
      m = &menu;
    };
    fm.InitComplete = [this] { log.push_back("InitComplete"); };
    fm.AfterRedraw = [this](int32_t& n) { log.push_back("AfterRedraw " + std::to_string(n)); };
    fm.MenuItemClick = [this](int32_t& oldidx, int32_t& newidx, std::string& fn) {
      log.push_back("MenuItemClick " + std::to_string(oldidx) + " " + std::to_string(newidx) + " " + fn);
      fn = "changed by the host";
    };
    fm.InitClass(&form, 1, count, separator);
    fm.SetFilePathTyp(1);
    fm.SetFileDisplayStyle(1);
  }
  // n existing folders f01..fn, appended so that f01 ends on top.
  std::vector<std::string> Fill(int n) {
    std::vector<std::string> folders;
    for (int i = n; i >= 1; --i) folders.insert(folders.begin(), dir.Folder(std::string("f").append(std::to_string(100 + i), 1)));
    for (int i = n - 1; i >= 0; --i) fm.AppendItem(folders[i]);
    log.clear();
    return folders;
  }
  std::vector<std::string> Items() {
    std::vector<std::string> v;
    for (int32_t s = 1; s <= fm.ItemCount(); ++s)
      if (!fm.Item(s).empty()) v.push_back(fm.Item(s));
    return v;
  }

  TestDir dir;
  FakeMenu menu;
  LastFileMenu fm;
  int form = 0;
  std::vector<std::string> log;
};

TEST_F(LastFileMenuTest, InitClassAsksForTheMenuAndLoadsItsElements) {
  Bind();
  EXPECT_EQ(log, (std::vector<std::string>{"RequestMenuName", "InitComplete"}));
  EXPECT_EQ(fm.OwnerForm(), &form);
  EXPECT_EQ(fm.Menu(), &menu);
  EXPECT_EQ(menu.loads, 23);
  EXPECT_EQ(menu.elements.size(), 24u);
  EXPECT_EQ(menu.elements[1].caption, "design");  // drawn only by the first redraw
  for (int32_t m = 2; m <= 24; ++m) {
    EXPECT_FALSE(menu.elements[m].visible);
    EXPECT_EQ(menu.elements[m].caption, "");
  }
}

TEST_F(LastFileMenuTest, LoadKeepsOnlyExistingItemsInTheirOrder) {
  Bind(24, 0);
  std::string ini = dir.Path("dateisuche.ini");
  std::string data = dir.Folder("Daten");
  WriteIniValue(ini, "Files", "01", dir.Path("gone"));
  WriteIniValue(ini, "Files", "02", "");
  WriteIniValue(ini, "Files", "05", data);
  log.clear();
  fm.LoadFromINI(ini, "files");
  EXPECT_EQ(Items(), (std::vector<std::string>{data}));
  EXPECT_EQ(menu.Caption(1), "&1: " + data);
  EXPECT_EQ(menu.Tag(1), data);
  EXPECT_TRUE(menu.Visible(1));
  EXPECT_FALSE(menu.Visible(2));
  EXPECT_EQ(menu.Caption(2), "&2: ");
  EXPECT_TRUE(menu.Visible(0));  // the separator
  EXPECT_EQ(fm.GetVisibleCount(), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"AfterRedraw 1"}));

  log.clear();
  fm.LoadFromINI(dir.Path("missing.ini"), "Files");
  EXPECT_EQ(fm.GetVisibleCount(), 0);
  EXPECT_FALSE(menu.Visible(0));
  EXPECT_FALSE(menu.Visible(1));
  EXPECT_EQ(log, (std::vector<std::string>{"AfterRedraw 0"}));
}

TEST_F(LastFileMenuTest, AppendPutsItemsOnTop) {
  Bind();
  std::vector<std::string> f = Fill(5);
  EXPECT_EQ(Items(), f);

  fm.AppendItem(dir.Path("does-not-exist"));
  EXPECT_EQ(Items(), f);
  EXPECT_TRUE(log.empty());  // not even redrawn

  // Already listed in slot 5, in another case: moves to the top with the new casing.
  std::string upper = dir.Folder("F05");
  fm.AppendItem(upper);
  EXPECT_EQ(Items(), (std::vector<std::string>{upper, f[0], f[1], f[2], f[3]}));
  EXPECT_EQ(menu.Caption(1), "&1: " + upper);
  EXPECT_EQ(menu.Caption(5), "&5: " + f[3]);
  EXPECT_EQ(log, (std::vector<std::string>{"AfterRedraw 5"}));
}

TEST_F(LastFileMenuTest, AppendToAFullListDropsTheOldest) {
  Bind();
  std::vector<std::string> f = Fill(24);
  std::string extra = dir.Folder("extra");
  fm.AppendItem(extra);
  std::vector<std::string> expected = {extra};
  expected.insert(expected.end(), f.begin(), f.begin() + 23);
  EXPECT_EQ(Items(), expected);
  EXPECT_EQ(fm.GetVisibleCount(), 24);
}

TEST_F(LastFileMenuTest, SelectMovesToTopThenRaisesMenuItemClick) {
  Bind();
  std::vector<std::string> f = Fill(4);
  fm.SelectItem(fm.FirstIndex() + 2);
  EXPECT_EQ(Items(), (std::vector<std::string>{f[2], f[0], f[1], f[3]}));
  EXPECT_EQ(log, (std::vector<std::string>{"AfterRedraw 4", "MenuItemClick 3 1 " + f[2]}));
  EXPECT_EQ(fm.Item(1), f[2]);  // the host's change of fn stays with the host

  // The item is not tested for existence; an index outside the items does nothing.
  std::filesystem::remove(f[3]);
  log.clear();
  fm.SelectItem(4);
  EXPECT_EQ(log.back(), "MenuItemClick 4 1 " + f[3]);
  log.clear();
  for (int32_t idx : {0, 25, -5, INT32_MAX, INT32_MIN}) fm.SelectItem(idx);
  EXPECT_TRUE(log.empty());
}

TEST_F(LastFileMenuTest, RemoveEmptiesSlotsAndCloses) {
  Bind();
  std::vector<std::string> f = Fill(4);
  fm.RemoveItem(2);
  EXPECT_EQ(Items(), (std::vector<std::string>{f[0], f[2], f[3]}));
  fm.RemoveItem(99);
  EXPECT_EQ(Items().size(), 3u);
  // Every equal slot goes, without regard to case.
  std::string upper = dir.Folder("F01");
  fm.AppendItem(f[2]);
  fm.AppendItem(upper);  // replaces f01 in place, no duplicate
  fm.RemoveItemByName(f[0]);
  EXPECT_EQ(Items(), (std::vector<std::string>{f[2], f[3]}));
  EXPECT_FALSE(menu.Visible(3));
}

TEST_F(LastFileMenuTest, SaveWritesEverySlotAndLoadsBack) {
  Bind(3);
  std::vector<std::string> f = Fill(3);
  std::filesystem::remove(f[1]);
  std::string ini = dir.Path("dateisuche.ini");
  fm.SaveToINI(ini, "Files");
  std::ifstream in(ini);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "[Files]\n01=" + f[0] + "\n02=" + f[2] + "\n03=\n");

  LastFileMenu other;
  FakeMenu otherMenu;
  otherMenu.elements[1] = {};
  other.RequestMenuName = [&](MenuArray*& m) { m = &otherMenu; };
  other.InitClass(nullptr, 1, 3, -1);
  other.SetFilePathTyp(1);
  other.LoadFromINI(ini, "Files");
  EXPECT_EQ(other.Item(1), f[0]);
  EXPECT_EQ(other.Item(2), f[2]);
  EXPECT_EQ(otherMenu.Caption(2), "&2: " + f[2]);
}

TEST_F(LastFileMenuTest, AmpersandInAPathShowsAsItself) {
  Bind();
  std::string tom = dir.Folder("Tom & Jerry");
  fm.AppendItem(tom);
  EXPECT_EQ(menu.Caption(1), "&1: " + dir.Root() + "/Tom && Jerry");
  EXPECT_EQ(menu.Tag(1), tom);
}

TEST_F(LastFileMenuTest, DisplayStylesAndTheirLimits) {
  struct {
    int32_t set, stored;
  } styles[] = {{-3, 0}, {0, 0}, {2, 2}, {3, 3}, {9, 3}}, types[] = {{-1, 0}, {1, 1}, {7, 1}};
  for (auto c : styles) {
    fm.SetFileDisplayStyle(c.set);
    EXPECT_EQ(fm.FileDisplayStyle(), c.stored);
  }
  for (auto c : types) {
    fm.SetFilePathTyp(c.set);
    EXPECT_EQ(fm.FilePathTyp(), c.stored);
  }

  // Relative names, so that the cased forms can exist side by side in the fixture.
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(dir.Root().c_str()), 0);
  Bind();
  // The other spellings of "my files-x" name the same folder, as on a case-insensitive file
  // system; "Zwei Ordner" is a folder of its own beside "zwei ordner".
  for (const char* name : {"my files-x", "solo dir", "zwei ordner", "Zwei Ordner"}) dir.Folder(name);
  for (const char* name : {"My Files-X", "MY FILES-X"}) dir.Symlink("my files-x", name);
  struct {
    int32_t style;
    const char* given;
    const char* stored;
  } cases[] = {
      {0, "my files-x", "My Files-X"},
      {1, "my files-x", "my files-x"},
      {2, "MY FILES-X", "my files-x"},
      {3, "My Files-X", "MY FILES-X"},
      {0, "solo dir", "solo dir"},        // "Solo Dir" names nothing: the path keeps its casing
      {0, "zwei ordner", "zwei ordner"},  // "Zwei Ordner" is another folder
  };
  for (const auto& c : cases) {
    fm.SetFileDisplayStyle(c.style);
    fm.AppendItem(c.given);
    EXPECT_EQ(fm.Item(1), c.stored) << c.style << " " << c.given;
  }
  fm.SetFileDisplayStyle(0);
  fm.RemoveItem(5);  // cleaning keeps the items that still exist, recased where it is safe
  EXPECT_EQ(Items(), (std::vector<std::string>{"zwei ordner", "solo dir", "My Files-X"}));
  ASSERT_EQ(chdir(old), 0);
}

TEST(LastFileMenu, UnboundInstanceDoesNothing) {
  TestDir dir;
  LastFileMenu fm;
  fm.SetFilePathTyp(1);
  fm.AppendItem(dir.Root());
  fm.SelectItem(1);
  fm.RemoveItem(1);
  fm.LoadFromINI(dir.Path("x.ini"), "Files");
  fm.SaveToINI(dir.Path("x.ini"), "Files");
  EXPECT_EQ(fm.GetVisibleCount(), 0);
  EXPECT_EQ(fm.Item(1), "");

  // A host that answers with no menu still gets its list kept.
  fm.InitClass(nullptr, 1, 2, 0);
  fm.AppendItem(dir.Root());
  EXPECT_EQ(fm.Item(1), dir.Root());
  EXPECT_EQ(fm.GetVisibleCount(), 0);
}

}  // namespace
