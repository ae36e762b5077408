/*
 * Tests CBApiDir from outside: the defaults of a fresh instance and setters that normalise or
 * reject values and report each call by key. It also covers persistence through a property store
 * in a fixed key order, and the queries and enumerations after a read. Recorder collects the
 * raised events and LoggingStore the order of store access; tests that install a global platform
 * hook set it back to nullptr before they end.
 */
#include "dirreader/CBApiDir.h"

#include <gtest/gtest.h>

#include "platform/core/Hooks.h"
#include "tests/common/TestDir.h"
#include "tests/dirreader/Recorder.h"

namespace {

using dirreader::CBApiDir;

// A property store that logs the order in which keys are read and written.
class LoggingStore : public platform::MemoryPropertyStore {
 public:
  // Has, Put and Remove each log their key before delegating, so a key that is only checked still
  // appears in the log.
  bool Has(const std::string& key) const override {
    log.push_back(key);
    return MemoryPropertyStore::Has(key);
  }
  void Put(const std::string& key, const std::string& value) override {
    log.push_back(key);
    MemoryPropertyStore::Put(key, value);
  }
  void Remove(const std::string& key) override {
    log.push_back(key);
    MemoryPropertyStore::Remove(key);
  }
  mutable std::vector<std::string> log;
};

// WriteProperties and ReadProperties must each touch every key once, in this order, for a log to
// equal this list.
const std::vector<std::string> kKeys = {
    "Path",         "Path2",        "Pattern",    "IncludeSubDirs", "ReadType",   "CancelRefreshCount",
    "ShowStatus",   "ContentType",  "StatusDirsOnly", "AttrReadOnly", "AttrHidden", "AttrSystem",
    "AttrArchiv",   "IsFileList",   "FileListName",   "CTLUseLng"};

TEST(CBApiDir, NewInstanceHasTheDefaults) {
  CBApiDir ad;
  EXPECT_EQ(ad.ReadType(), 3);
  EXPECT_EQ(ad.ContentType(), 2);
  EXPECT_EQ(ad.pattern(), "*.*");
  EXPECT_EQ(ad.CancelRefreshCount(), 50);
  EXPECT_TRUE(ad.StatusDirsOnly());
  EXPECT_EQ(ad.StatusTag(), "11");
  EXPECT_TRUE(ad.AttrReadOnly() && ad.AttrHidden() && ad.AttrSystem() && ad.AttrArchiv());
  EXPECT_FALSE(ad.IncludeSubDirs() || ad.ShowStatus() || ad.IsFileList() || ad.Cancel());
  EXPECT_EQ(ad.Path(), "");
  EXPECT_EQ(ad.FileCount(), 0);
  EXPECT_EQ(ad.DirectoryCount(), 0);
  EXPECT_EQ(ad.LastReadTime(), 0);
  EXPECT_EQ(ad.CTLClassName(), "CBApiDir");
  EXPECT_EQ(ad.CTLGetLngPropertyType(), 0);
  EXPECT_EQ(CBApiDir::PictureSize().width, 480);
  EXPECT_EQ(CBApiDir::PictureSize().height, 480);
}

TEST(CBApiDir, SettersNormaliseAndNotifyUnderTheirKeys) {
  CBApiDir ad;
  std::vector<std::string> changed;
  ad.SetPropertyChangedHandler([&](const std::string& n) { changed.push_back(n); });
  // Surrounding spaces are trimmed and a trailing "/" added; an empty path stays empty rather than
  // becoming "/".
  ad.SetPath("  /x  ");
  EXPECT_EQ(ad.Path(), "/x/");
  ad.SetPath("");
  EXPECT_EQ(ad.Path(), "");
  ad.SetPath2("/y");
  EXPECT_EQ(ad.Path2(), "/y/");
  ad.SetFileListName("/l.adfl");
  EXPECT_TRUE(ad.IsFileList());
  ad.SetReadType(70000);  // outside 16 bits: unchanged
  EXPECT_EQ(ad.ReadType(), 3);
  // -40000 lies below the 16-bit range as 70000 lies above it, so ContentType keeps its default 2.
  ad.SetContentType(-40000);
  EXPECT_EQ(ad.ContentType(), 2);
  ad.SetStatusDirsOnly(false);
  EXPECT_EQ(ad.StatusTag(), "");
  ad.SetPattern("a");
  ad.SetCancel(false);
  ad.SetTagEnumData("t");
  // A setter notifies even when it rejects the value or stores false; SetFileListName turns on
  // IsFileList without a notification of its own.
  EXPECT_EQ(changed, (std::vector<std::string>{"Path", "Path", "Path2", "FileListName", "ReadType",
                                               "ContentType", "StatusDirsOnly", "Pattern", "Cancel",
                                               "TagEnumData"}));
}

TEST(CBApiDir, PatternNormalisation) {
  // An item that is exactly "*.*" makes the whole pattern "*.*"; " *.*" with a space is no such
  // item, and "" becomes "*.*".
  const std::pair<std::string, std::string> cases[] = {
      {"", "*.*"},           {"*.txt", "*.txt"},      {"*.txt;*.*", "*.*"},
      {"*.*;*.txt", "*.*"},  {"*.txt; *.*", "*.txt; *.*"}, {"a*.*", "a*.*"},
      {"*.*;", "*.*"},       {";", ";"},
  };
  CBApiDir ad;
  for (const auto& [in, out] : cases) {
    ad.SetPattern(in);
    EXPECT_EQ(ad.pattern(), out) << in;
  }
}

// Each SetCancel(true) raises Canceled, the repeated one too; SetCancel(false) raises nothing, and
// only Clear resets the walk's StopFlag.
TEST(CBApiDir, CancelRaisesSearchCanceledEveryTime) {
  CBApiDir ad;
  Recorder rec(ad);
  ad.SetCancel(true);
  ad.SetCancel(true);
  ad.SetCancel(false);
  EXPECT_EQ(rec.Count("Canceled"), 2u);
  EXPECT_TRUE(ad.Walk().StopFlag);  // False does not withdraw the request
  ad.Clear();
  EXPECT_FALSE(ad.Walk().StopFlag);
}

TEST(CBApiDir, PropertiesPersistWithTheirKeysInOrder) {
  CBApiDir ad;
  LoggingStore store;
  ad.WriteProperties(store);
  EXPECT_EQ(store.log, kKeys);
  // With every value at its default, each key is checked but none is stored.
  EXPECT_TRUE(store.Values().empty());  // all defaults: nothing written

  ad.SetPath("/data");
  ad.SetPattern("*.txt");
  ad.SetIncludeSubDirs(true);
  ad.SetReadType(0);
  ad.SetCancelRefreshCount(7);
  ad.SetShowStatus(true);
  ad.SetContentType(1);
  ad.SetStatusDirsOnly(false);
  ad.SetAttrHidden(false);
  ad.SetFileListName("/l.adfl");
  ad.SetCTLUseLng(49);
  store.log.clear();
  ad.WriteProperties(store);
  EXPECT_EQ(store.log, kKeys);
  // Stored values are the normalised ones, with booleans as "True"; AttrReadOnly, still at its
  // default, is left out.
  EXPECT_EQ(store.Get("Path"), "/data/");
  EXPECT_EQ(store.Get("IsFileList"), "True");
  EXPECT_FALSE(store.Has("AttrReadOnly"));

  CBApiDir back;
  store.log.clear();
  back.ReadProperties(store);
  EXPECT_EQ(store.log, kKeys);
  LoggingStore again;
  back.WriteProperties(again);
  // A fresh instance that reads the store and writes it again produces the same values.
  EXPECT_EQ(again.Values(), store.Values());
  EXPECT_EQ(back.StatusTag(), "");

  // A stored list name does not force IsFileList; values that do not fit keep the defaults.
  platform::MemoryPropertyStore odd;
  odd.Put("FileListName", "/x.adfl");
  odd.Put("ReadType", "99999");
  odd.Put("ContentType", "junk");
  odd.Put("Path", "  /p ");
  CBApiDir third;
  third.ReadProperties(odd);
  EXPECT_FALSE(third.IsFileList());
  EXPECT_EQ(third.FileListName(), "/x.adfl");
  EXPECT_EQ(third.ReadType(), 3);
  EXPECT_EQ(third.ContentType(), 2);
  EXPECT_EQ(third.Path(), "/p/");  // read through the setter
  EXPECT_EQ(third.StatusTag(), "11");
}

// Before any read every list is empty, so any index gets the neutral answer under each read type,
// 9 included.
TEST(CBApiDir, QueriesGiveNeutralValuesOutOfRange) {
  CBApiDir ad;
  for (int rt : {0, 1, 2, 3, 9}) {
    ad.SetReadType(rt);
    for (int idx : {-2, -1, 0, 1, 1000}) {
      EXPECT_EQ(ad.file(idx), "");
      EXPECT_EQ(ad.Directory(idx), "");
      EXPECT_EQ(ad.FileDat(idx), -1);
      EXPECT_EQ(ad.FileSiz(idx), -1);
    }
  }
  ad.SetIsFileList(true);
  EXPECT_EQ(ad.FileDat(0), 0);
  EXPECT_EQ(ad.FileDat(-5), 0);
  EXPECT_EQ(ad.FileSiz(99), 0);
  EXPECT_EQ(ad.IsInDir("/nothing"), 0);
}

TEST(CBApiDir, StoredEntriesAreEnumeratedBack) {
  TestDir dir;
  dir.File("a.txt");
  dir.File("b.txt");
  dir.File("c.txt");
  CBApiDir ad;
  Recorder rec(ad);
  ad.SetPath(dir.Root());
  ad.ReadContens();  // ReadType 3
  rec.Reset();
  ad.EnumStoredFiles("u");
  ASSERT_EQ(rec.events.size(), 3u);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(rec.events[i], (RecordedEvent{"Enum", ad.file(i + 1), 0, "u"}));
  EXPECT_EQ(ad.file(0), "");
  EXPECT_EQ(ad.file(4), "");

  // ReadType 0: what StoreThisPath and StoreThisFile put into the lists.
  ad.SetReadType(0);
  ad.ReadContens();
  ad.StoreThisPath("/z/");
  ad.StoreThisPath("/A/");
  ad.StoreThisFile("/f");
  rec.Reset();
  ad.EnumStoredDirectories("7");
  ad.EnumStoredFiles("");
  // Directories come sorted with kind 1 and files follow with kind 0, each event carrying the tag
  // of its call.
  EXPECT_EQ(rec.events, (std::vector<RecordedEvent>{{"Enum", "/A/", 1, "7"},
                                                    {"Enum", "/z/", 1, "7"},
                                                    {"Enum", "/f", 0, ""}}));
  EXPECT_EQ(ad.Directory(0), "");
  ad.SetReadType(1);
  // Directory(0) is empty under ReadType 0 but gives the first sorted folder under ReadType 1.
  EXPECT_EQ(ad.Directory(0), "/A/");
  EXPECT_EQ(ad.DirectoryCount(), 2);
  EXPECT_EQ(ad.FileCount(), 1);
  ad.SetReadType(2);
  rec.Reset();
  ad.EnumStoredFiles("");
  ad.EnumStoredDirectories("");
  EXPECT_TRUE(rec.events.empty());
}

TEST(CBApiDir, EnumerationYieldsAndStopsOnCancel) {
  CBApiDir ad;
  Recorder rec(ad);
  ad.SetReadType(1);
  for (int i = 0; i < 10; ++i) ad.StoreThisFile(Numbered("f", i));
  int yields = 0;
  platform::SetYieldHook([&] { ++yields; });
  struct Case {
    int refresh, yields;
  };
  // With ten files, the yield counts match one yield per started group of CancelRefreshCount
  // entries: 50 gives 1 and 3 gives 4 (10/3 rounded up). -3 acts like 3, and 0 yields after every
  // entry.
  for (Case c : {Case{50, 1}, Case{3, 4}, Case{-3, 4}, Case{0, 10}}) {
    yields = 0;
    ad.SetCancelRefreshCount(c.refresh);
    ad.EnumStoredFiles("");
    EXPECT_EQ(yields, c.yields) << c.refresh;
  }
  // A handler that cancels ends the enumeration before the next event.
  rec.Reset();
  // Replaces the Recorder's handler; cancelling inside the fourth call keeps the fifth from being
  // raised.
  ad.Events().EnumFilenames = [&](std::string, int16_t, std::string) {
    rec.events.push_back({"Enum", "", 0, ""});
    if (rec.events.size() == 4) ad.SetCancel(true);
  };
  ad.EnumStoredFiles("");
  EXPECT_EQ(rec.Count("Enum"), 4u);
  // Removed before yields goes out of scope, because the hook's lambda refers to it.
  platform::SetYieldHook(nullptr);
}

TEST(CBApiDir, IsInDirWithOneFile) {
  TestDir dir;
  dir.File("Only.txt");
  CBApiDir ad;
  ad.SetPath(dir.Root());
  ad.ReadContens();
  ASSERT_EQ(ad.FileCount(), 1);
  // The match ignores letter case over the whole path; a prefix of the name or an empty path gives
  // 0.
  EXPECT_EQ(ad.IsInDir(dir.Path("Only.txt")), 1);
  EXPECT_EQ(ad.IsInDir(dir.Path("ONLY.TXT")), 1);
  EXPECT_EQ(ad.IsInDir(dir.Path("only.tx")), 0);
  EXPECT_EQ(ad.IsInDir(""), 0);
}

TEST(CBApiDir, IsInDirFoldsNamesThatAreNoUtf8ByWindows1252) {
  TestDir dir;
  dir.File("\xe4rger.txt");  // "ärger.txt" in Latin-1
  CBApiDir ad;
  ad.SetPath(dir.Root());
  ad.ReadContens();
  ASSERT_EQ(ad.FileCount(), 1);
  // Byte C4 is the Windows-1252 capital of byte E4, so this upper-case query finds the stored
  // name.
  EXPECT_EQ(ad.IsInDir(dir.Path("\xc4RGER.TXT")), 1);
  EXPECT_EQ(ad.IsInDir(dir.Path("\xc3\x84RGER.TXT")), 0);  // the UTF-8 "Ä" is another letter
}

TEST(CBApiDir, ClearKeepsLoadedDatesAndSettings) {
  TestDir dir;
  dir.File("a.txt");
  CBApiDir ad;
  ad.SetPath(dir.Root());
  ad.SetPattern("*.txt");
  ad.SetAttrHidden(false);
  ad.SetIsFileList(true);
  ad.ReadContens();
  ad.SetCancel(true);
  // Clear empties the path, pattern, lists and cancel state but keeps the attribute switch and
  // IsFileList set before the read.
  ad.Clear();
  EXPECT_EQ(ad.Path(), "");
  EXPECT_EQ(ad.pattern(), "*.*");
  EXPECT_EQ(ad.FileCount(), 0);
  EXPECT_EQ(ad.file(1), "");
  EXPECT_FALSE(ad.Cancel());
  EXPECT_FALSE(ad.AttrHidden());
  EXPECT_TRUE(ad.IsFileList());
}

TEST(CBApiDir, AboutBox) {
  std::string title, text;
  platform::SetMessageBoxHook([&](const std::string& t, const std::string& m) {
    title = t;
    text = m;
  });
  platform::SetTwipsPerPixel(15, 15);
  CBApiDir ad;
  ad.AboutBox();
  EXPECT_EQ(title, "CBApiDir");
  EXPECT_EQ(text,
            "CBApiDir - API-Funktionen zum Einlesen von Dateien !\n\n15 Twips per Pixel X\n"
            "15 Twips per Pixel Y");
  platform::SetMessageBoxHook(nullptr);
}

}  // namespace
