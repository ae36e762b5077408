// The folder walk, seen through CBApiDir::ReadContens.
#include <dirent.h>
#include <limits.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "dirreader/CBApiDir.h"
#include "dirreader/Walker.h"
#include "platform/core/FileAttributes.h"
#include "platform/core/Hooks.h"
#include "tests/common/TestDir.h"
#include "tests/dirreader/Recorder.h"
#include "tests/platform/core/AsOtherUser.h"
#include "tests/platform/core/DeepTree.h"

namespace {

using dirreader::CBApiDir;
using Set = std::multiset<std::string>;

Set AsSet(const std::vector<std::string>& v) { return Set(v.begin(), v.end()); }

// The names of a folder in the order the file system lists them ("." and ".." left out).
std::vector<std::string> ListingOf(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
    closedir(d);
  }
  return names;
}

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(std::filesystem::symlink_status(path, ec));
}

// What a walk of `folder` (ending with "/") with subfolders delivers, in order, built from the
// listings of the folders themselves: with "*.*" every entry, a folder entered just after it is
// delivered; with another pattern a folder's matches first, then its subfolders one by one.
void ExpectedWalk(const std::string& folder, const std::function<bool(const std::string&)>& match,
                  bool allEntries, std::vector<std::string>& out) {
  std::vector<std::string> subfolders;
  for (const std::string& n : ListingOf(folder)) {
    bool isFolder = IsFolder(folder + n);
    std::string path = folder + n + (isFolder ? "/" : "");
    if (allEntries || match(n)) out.push_back(path);
    if (isFolder && allEntries) ExpectedWalk(path, match, allEntries, out);
    if (isFolder && !allEntries) subfolders.push_back(path);
  }
  for (const std::string& sub : subfolders) ExpectedWalk(sub, match, allEntries, out);
}

// Runs a check in a child process whose descriptors are limited to `limit`.
bool WithDescriptorLimit(rlim_t limit, const std::function<bool()>& check) {
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    rlimit rl{};
    getrlimit(RLIMIT_NOFILE, &rl);
    rl.rlim_cur = limit;
    if (setrlimit(RLIMIT_NOFILE, &rl) != 0) _exit(2);
    _exit(check() ? 0 : 1);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int OpenDescriptors() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d)) ++n;
    closedir(d);
  }
  return n - 3;  // ".", ".." and the descriptor of the listing itself
}

// The folder part of a delivered path (a folder path ends with "/").
std::string ParentOf(std::string path) {
  if (!path.empty() && path.back() == '/') path.pop_back();
  return path.substr(0, path.rfind('/') + 1);
}

class WalkTest : public ::testing::Test {
 protected:
  void TearDown() override {
    platform::SetYieldHook(nullptr);
    platform::SetMousePointerHook(nullptr);
  }
  // root/a.txt b.md .hidden.txt sub.txt/{c.txt inner/d.txt} .hdir/e.txt plain/f.TXT
  void MakeTree() {
    dir.File("a.txt");
    dir.File("b.md");
    dir.File(".hidden.txt");
    dir.File("sub.txt/c.txt");
    dir.File("sub.txt/inner/d.txt");
    dir.File(".hdir/e.txt");
    dir.File("plain/f.TXT");
  }
  std::string R(const std::string& rel) const { return dir.Root() + "/" + rel; }
  void Read(const std::string& pattern, bool subdirs, int readType = 0, int contentType = 2) {
    ad.SetPath(dir.Root());
    ad.SetPattern(pattern);
    ad.SetIncludeSubDirs(subdirs);
    ad.SetReadType(readType);
    ad.SetContentType(contentType);
    ad.ReadContens();
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> out;
    for (int i = 1; i <= ad.FileCount(); ++i) out.push_back(ad.file(i));
    return out;
  }

  TestDir dir;
  CBApiDir ad;
  Recorder rec{ad};
};

TEST_F(WalkTest, WholeTreeOnceWithStarDotStar) {
  MakeTree();
  Read("*.*", true);
  EXPECT_EQ(AsSet(rec.Texts("Enum", 0)),
            (Set{R("a.txt"), R("b.md"), R(".hidden.txt"), R("sub.txt/c.txt"),
                 R("sub.txt/inner/d.txt"), R(".hdir/e.txt"), R("plain/f.TXT")}));
  EXPECT_EQ(AsSet(rec.Texts("Enum", 1)),
            (Set{R("sub.txt/"), R("sub.txt/inner/"), R(".hdir/"), R("plain/")}));
  // A folder is delivered just before it is entered: before everything below it.
  auto all = rec.Texts("Enum");
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      EXPECT_FALSE(all[j].size() > all[i].size() && all[j].compare(0, all[i].size(), all[i]) == 0 &&
                   all[i].back() == '/')
          << all[j] << " came before its folder " << all[i];
  EXPECT_EQ(ad.FileCount(), 7);
  EXPECT_EQ(ad.DirectoryCount(), 4);
  EXPECT_EQ(rec.events.back().name, "Done");
}

TEST_F(WalkTest, PatternWithSubfoldersReportsEachFolderBeforeItsSubfolders) {
  MakeTree();
  Read("*.txt", true);
  EXPECT_EQ(AsSet(rec.Texts("Enum")),
            (Set{R("a.txt"), R(".hidden.txt"), R("sub.txt/"), R("sub.txt/c.txt"),
                 R("sub.txt/inner/d.txt"), R(".hdir/e.txt"), R("plain/f.TXT")}));
  EXPECT_EQ(rec.Texts("Enum", 1), std::vector<std::string>{R("sub.txt/")});
  // All matches of a folder come before anything found in its subfolders.
  auto all = rec.Texts("Enum");
  for (size_t i = 0; i < all.size(); ++i) {
    std::string folder = ParentOf(all[i]);
    for (size_t j = 0; j < i; ++j)
      EXPECT_FALSE(ParentOf(all[j]).size() > folder.size() &&
                   ParentOf(all[j]).compare(0, folder.size(), folder) == 0)
          << all[j] << " came before " << all[i];
  }
}

TEST_F(WalkTest, WithoutSubfoldersMatchingFoldersAreDeliveredNotEntered) {
  MakeTree();
  Read("*.txt", false);
  EXPECT_EQ(AsSet(rec.Texts("Enum")), (Set{R("a.txt"), R(".hidden.txt"), R("sub.txt/")}));
}

TEST_F(WalkTest, PatternLists) {
  MakeTree();
  struct Case {
    std::string pattern;
    std::string stored;  // after normalisation
    Set files;
  };
  const Set all = {R("a.txt"), R("b.md"), R(".hidden.txt"), R("sub.txt/c.txt"),
                   R("sub.txt/inner/d.txt"), R(".hdir/e.txt"), R("plain/f.TXT")};
  const Set txt = {R("a.txt"), R(".hidden.txt"), R("sub.txt/c.txt"), R("sub.txt/inner/d.txt"),
                   R(".hdir/e.txt"), R("plain/f.TXT")};
  Set twice = all;
  twice.insert(txt.begin(), txt.end());
  const Case cases[] = {
      {"*.txt;*.*", "*.*", all},             // an item "*.*": the whole tree once
      {"*.txt; *.*", "*.txt; *.*", twice},   // not recognised behind a blank: read twice
      {"*.txt;;", "*.txt;;", txt},           // empty items match nothing
      {"", "*.*", all},
      {"*.md;*.TXT", "*.md;*.TXT", [&] { Set s = txt; s.insert(R("b.md")); return s; }()},
  };
  for (const Case& c : cases) {
    Read(c.pattern, true, 3);
    EXPECT_EQ(ad.pattern(), c.stored);
    EXPECT_EQ(AsSet(Files()), c.files) << c.pattern;
  }
}

TEST_F(WalkTest, EmptyPatternStillWalksAndShowsTheFolders) {
  MakeTree();
  ad.SetShowStatus(true);
  Read("*.md;", true);
  EXPECT_EQ(rec.Texts("Enum"), std::vector<std::string>{R("b.md")});
  // Each of the two passes shows every folder, the empty one included.
  Set folders = {R(""), R("sub.txt/"), R("sub.txt/inner/"), R(".hdir/"), R("plain/")};
  Set twice = folders;
  twice.insert(folders.begin(), folders.end());
  EXPECT_EQ(AsSet(rec.Texts("Status")), twice);
}

// The reader hands its sink, right after each EnumFilenames, the record the walk made of the
// entry: its kind and attributes, and its lstat where the walk read one (for the read-only filter).
TEST_F(WalkTest, TheSinkGetsTheWalksRecordOfEachEntry) {
  dir.File("plain.txt");
  dir.File("sub/inner.txt");
  dir.Fifo("pipe");
  dir.Symlink("plain.txt", "link");
  struct Sink : dirreader::EntrySink {
    std::map<std::string, dirreader::FoundEntry> seen;
    std::vector<std::string> order;
    bool Take(dirreader::FoundEntry&& e) override {
      order.push_back(e.path);
      seen[e.path] = std::move(e);
      return true;
    }
  } sink;
  ad.SetEntrySink(&sink);
  for (bool readOnlyNeeded : {true, false}) {
    ad.SetAttrReadOnly(!readOnlyNeeded);
    sink.seen.clear();
    sink.order.clear();
    rec.Reset();
    Read("*.*", true);
    EXPECT_EQ(sink.order, rec.Texts("Enum")) << "one record for each event, in the same order";
    using dirreader::EntryKind;
    const struct {
      std::string path;
      EntryKind kind;
      uint32_t bit;
    } expected[] = {
        {R("plain.txt"), EntryKind::File, platform::kAttrArchive},
        {R("sub/inner.txt"), EntryKind::File, platform::kAttrArchive},
        {R("sub/"), EntryKind::Folder, platform::kAttrDirectory},
        {R("pipe"), EntryKind::Other, platform::kAttrSystem},
        {R("link"), EntryKind::Link, platform::kAttrReparse},
    };
    for (const auto& e : expected) {
      ASSERT_TRUE(sink.seen.count(e.path)) << e.path;
      const dirreader::FoundEntry& found = sink.seen[e.path];
      EXPECT_EQ(found.kind, e.kind) << e.path;
      EXPECT_TRUE(found.attributes & e.bit) << e.path;
      // Links are never looked at: the listing tells what they are.
      if (readOnlyNeeded && e.kind != EntryKind::Link) {
        ASSERT_TRUE(found.status) << e.path;
        const mode_t type = found.status->mode & S_IFMT;
        EXPECT_EQ(type, e.kind == EntryKind::File ? S_IFREG : e.kind == EntryKind::Folder ? S_IFDIR : S_IFIFO)
            << e.path;
      }
    }
  }
  ad.SetEntrySink(nullptr);
}

// A sink that says stop cancels the read, as SetCancel(True) does: no event follows, no ReadDone.
TEST_F(WalkTest, ASinkThatSaysStopCancelsTheRead) {
  MakeTree();
  struct Sink : dirreader::EntrySink {
    int taken = 0;
    bool Take(dirreader::FoundEntry&&) override { return ++taken < 2; }
  } sink;
  ad.SetEntrySink(&sink);
  Read("*.*", true);
  ad.SetEntrySink(nullptr);
  EXPECT_EQ(sink.taken, 2);
  EXPECT_EQ(rec.Count("Enum"), 2u);
  EXPECT_EQ(rec.Count("Canceled"), 1u);
  EXPECT_EQ(rec.Count("Done"), 0u);
  EXPECT_TRUE(ad.Cancel());
}

TEST_F(WalkTest, AttributeFilters) {
  dir.File("plain.txt");
  dir.File("ro.txt");
  dir.SetMode("ro.txt", 0444);
  dir.File(".hid.txt");
  dir.File(".hdir/inside.txt");
  dir.Folder("sub");
  dir.Fifo("pipe");
  dir.Symlink("sub", "link");
  struct Case {
    const char* name;
    bool ro, hidden, system, archiv;
    Set expected;
  };
  const Case cases[] = {
      {"all", true, true, true, true,
       {R("plain.txt"), R("ro.txt"), R(".hid.txt"), R(".hdir/"), R(".hdir/inside.txt"), R("sub/"),
        R("pipe"), R("link")}},
      // A hidden folder is neither delivered nor walked.
      {"no hidden", true, false, true, true,
       {R("plain.txt"), R("ro.txt"), R("sub/"), R("pipe"), R("link")}},
      {"no read-only", false, true, true, true,
       {R("plain.txt"), R(".hid.txt"), R(".hdir/"), R(".hdir/inside.txt"), R("sub/"), R("pipe"),
        R("link")}},
      {"no system", true, true, false, true,
       {R("plain.txt"), R("ro.txt"), R(".hid.txt"), R(".hdir/"), R(".hdir/inside.txt"), R("sub/"),
        R("link")}},
      {"no archive", true, true, true, false, {R(".hdir/"), R("sub/"), R("pipe"), R("link")}},
      {"none", false, false, false, false, {R("sub/"), R("link")}},
  };
  for (const Case& c : cases) {
    ad.SetAttrReadOnly(c.ro);
    ad.SetAttrHidden(c.hidden);
    ad.SetAttrSystem(c.system);
    ad.SetAttrArchiv(c.archiv);
    rec.Reset();
    Read("*.*", true);
    EXPECT_EQ(AsSet(rec.Texts("Enum")), c.expected) << c.name;
  }
}

TEST_F(WalkTest, LinksAreDeliveredAsFilesAndNeverEntered) {
  dir.File("top/x.txt");
  dir.Symlink("..", "top/up");        // a loop
  dir.Symlink(dir.Root(), "top/abs");
  Read("*.*", true);
  EXPECT_EQ(AsSet(rec.Texts("Enum", 0)), (Set{R("top/x.txt"), R("top/up"), R("top/abs")}));
  EXPECT_EQ(rec.Texts("Enum", 1), std::vector<std::string>{R("top/")});
  rec.Reset();
  Read("*.txt", true);  // the same through the subfolder search
  EXPECT_EQ(rec.Texts("Enum"), std::vector<std::string>{R("top/x.txt")});
}

TEST_F(WalkTest, DeliveryByReadTypeAndContentType) {
  dir.File("a.txt");
  dir.File("b.txt");
  dir.File("f/c.txt");
  struct Case {
    int readType, contentType;
    int events, fileCount, dirCount;
    int buffered;  // NUL-terminated paths in BufferFiles + BufferDirectories
  };
  const Case cases[] = {
      {0, 0, 3, 3, 0, 0}, {0, 1, 1, 0, 1, 0}, {0, 2, 4, 3, 1, 0},
      {1, 0, 0, 3, 0, 0}, {1, 1, 0, 0, 1, 0}, {1, 2, 0, 3, 1, 0},
      // Buffers count both kinds; only the wanted ones are kept.
      {2, 0, 0, 3, 1, 3}, {2, 1, 0, 3, 1, 1}, {2, 2, 0, 3, 1, 4},
      // Arrays are filled for every content type.
      {3, 0, 0, 3, 1, 0}, {3, 1, 0, 3, 1, 0}, {3, 2, 0, 3, 1, 0},
      // Anything else walks nothing, and the read still ends with ReadDone.
      {4, 2, 0, 0, 0, 0}, {0, 3, 0, 0, 0, 0}, {-1, 2, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    rec.Reset();
    Read("*.*", true, c.readType, c.contentType);
    std::string label = "ReadType " + std::to_string(c.readType) + " ContentType " +
                        std::to_string(c.contentType);
    EXPECT_EQ(static_cast<int>(rec.Count("Enum")), c.events) << label;
    EXPECT_EQ(ad.FileCount(), c.fileCount) << label;
    EXPECT_EQ(ad.DirectoryCount(), c.dirCount) << label;
    std::string buffers = ad.BufferFiles() + ad.BufferDirectories();
    EXPECT_EQ(static_cast<int>(std::count(buffers.begin(), buffers.end(), '\0')), c.buffered)
        << label;
    EXPECT_EQ(rec.Count("Done"), 1u) << label;
  }
  // The forms of the data.
  Read("*.*", true, 2, 2);
  EXPECT_EQ(ad.BufferDirectories(), R("f/") + std::string(1, '\0'));
  Read("*.*", true, 3, 0);
  EXPECT_EQ(ad.Directory(1), R("f/"));
  EXPECT_EQ(AsSet(Files()), (Set{R("a.txt"), R("b.txt"), R("f/c.txt")}));
  Read("*.*", true, 1, 2);
  EXPECT_EQ(ad.file(0), R("a.txt"));  // sorted
  EXPECT_EQ(ad.file(2), R("f/c.txt"));
  EXPECT_EQ(ad.file(3), "");
}

TEST_F(WalkTest, CancelFromAHandlerEndsTheRead) {
  for (int i = 0; i < 5; ++i) dir.File(Numbered("f", i, "/x.txt"));
  for (int i = 0; i < 5; ++i) dir.File("top" + std::to_string(i) + ".txt");
  ad.SetShowStatus(true);
  ad.SetStatusDirsOnly(false);
  int seen = 0;
  auto enumerate = ad.Events().EnumFilenames;
  ad.Events().EnumFilenames = [&](std::string f, int16_t t, std::string u) {
    enumerate(f, t, u);
    if (++seen == 2) ad.SetCancel(true);
  };
  Read("*.*", true);
  // Nothing is reported after the stop request, and there is no ReadDone.
  auto it = std::find_if(rec.events.begin(), rec.events.end(),
                         [](const RecordedEvent& e) { return e.name == "Canceled"; });
  ASSERT_NE(it, rec.events.end());
  EXPECT_EQ(std::next(it), rec.events.end());
  EXPECT_EQ(rec.Count("Enum"), 2u);
  EXPECT_TRUE(ad.Cancel());
  // The open folders ran through their entries (counted, not reported); no further folder was
  // read. When the first entry listed is a folder, its file was the second event; otherwise the
  // stop came before any subfolder was read.
  bool folderFirst = IsFolder(R(ListingOf(dir.Root()).front()));
  EXPECT_EQ(ad.FileCount(), folderFirst ? 6 : 5);
  EXPECT_EQ(ad.DirectoryCount(), 5);
  // Nothing is enumerated while Cancel stays True.
  ad.SetReadType(dirreader::Delivery::Events);
  ad.StoreThisPath("x");
  rec.Reset();
  ad.EnumStoredDirectories("u");
  EXPECT_EQ(rec.Count("Enum"), 0u);
}

TEST_F(WalkTest, CancelInTheFirstPatternEndsTheLaterOnes) {
  dir.File("x.a");
  dir.File("y.a");
  dir.File("x.b");
  dir.File("sub/z.a");
  dir.File("sub/z.b");
  auto enumerate = ad.Events().EnumFilenames;
  ad.Events().EnumFilenames = [&](std::string f, int16_t t, std::string u) {
    enumerate(f, t, u);
    ad.SetCancel(true);
  };
  Read("*.a;*.b", true);
  ASSERT_EQ(rec.events.size(), 2u);
  EXPECT_EQ(rec.events[0].name, "Enum");
  EXPECT_EQ(rec.events[1].name, "Canceled");
  // The start folder's pattern pass ran to its end: both of its ".a" files, nothing else.
  EXPECT_EQ(ad.FileCount(), 2);
  EXPECT_EQ(ad.DirectoryCount(), 0);
}

TEST_F(WalkTest, EventsFollowTheListingOfEachFolder) {
  // Enough entries of both kinds that another order (reversed, sorted, subfolders first) shows.
  for (int i = 0; i < 6; ++i) {
    dir.File(Numbered("d", i, "/x.txt"));
    dir.File(Numbered("d", i, "/y.md"));
    dir.File(Numbered("d", i, "/e/z.txt"));
    dir.File(Numbered("f", i, ".txt"));
    dir.File(Numbered("g", i, ".md"));
  }
  dir.Folder("m.txt");
  auto txt = [](const std::string& n) { return n.size() > 4 && n.substr(n.size() - 4) == ".txt"; };
  struct Case {
    const char* pattern;
    bool allEntries;
  };
  for (Case c : {Case{"*.*", true}, Case{"*.txt", false}}) {
    std::vector<std::string> expected;
    ExpectedWalk(R(""), txt, c.allEntries, expected);
    rec.Reset();
    Read(c.pattern, true);
    EXPECT_EQ(rec.Texts("Enum"), expected) << c.pattern;
  }
}

TEST_F(WalkTest, DeepTreeWithFewDescriptors) {
  // 3000 levels: deeper than any descriptor limit or depth cap could reach, and a path far
  // beyond PATH_MAX.
  std::string bottom = deeptree::Make(dir.Root(), "d", 3000, "bottom.txt");
  for (const char* pattern : {"*.txt", "*.*"}) {
    EXPECT_TRUE(WithDescriptorLimit(256, [&] {
      int before = OpenDescriptors();
      int atBottom = -1;
      ad.Events().EnumFilenames = [&](std::string f, int16_t, std::string) {
        if (f == bottom + "/bottom.txt") atBottom = OpenDescriptors();
      };
      Read(pattern, true);
      int files = ad.FileCount(), folders = ad.DirectoryCount();
      bool star = std::string(pattern) == "*.*";
      return atBottom >= 0 && atBottom - before <= static_cast<int>(dirreader::kOpenLevels) + 2 &&
             files == 1 && folders == (star ? 3000 : 0);
    })) << pattern;
  }
  deeptree::Remove(dir.Root(), "d");
}

TEST_F(WalkTest, AFolderMovedDuringTheWalkNeverPutsAnotherInItsPlace) {
  // A chain deeper than the open descriptors; level 20 has further subfolders s0..s29. The start
  // folder has folders of the same names, which must never be read in level 20's place.
  std::string level20;
  for (int i = 0; i < 20; ++i) level20 += "d/";
  dir.Folder(level20);
  deeptree::Make(dir.Path(level20), "d", 40, "bottom.txt");
  std::vector<std::string> later;  // siblings listed after the chain's "d"
  for (int i = 0; i < 30; ++i) {
    dir.File(level20 + Numbered("s", i, "/x.txt"));
    dir.File(Numbered("s", i, "/evil.txt"));
  }
  std::vector<std::string> listing = ListingOf(R(level20));
  for (auto it = std::find(listing.begin(), listing.end(), "d"); it != listing.end(); ++it)
    if (*it != "d") later.push_back(*it);
  if (later.empty()) GTEST_SKIP() << "the file system lists every sibling before the chain";
  // At the bottom the chain below level 20 moves away: climbing back through ".." then arrives
  // at the start folder instead of level 20.
  auto enumerate = ad.Events().EnumFilenames;
  ad.Events().EnumFilenames = [&](std::string f, int16_t t, std::string u) {
    enumerate(f, t, u);
    if (f.size() > 10 && f.substr(f.size() - 10) == "bottom.txt") {
      ASSERT_EQ(rename(R(level20 + "d").c_str(), R("moved").c_str()), 0);
    }
  };
  Read("*.*", true);
  std::vector<std::string> found = rec.Texts("Enum", 0);
  for (const std::string& s : later)
    EXPECT_NE(std::find(found.begin(), found.end(), R(level20 + s + "/x.txt")), found.end()) << s;
  for (const std::string& f : found)
    EXPECT_FALSE(f.rfind(R(level20), 0) == 0 && f.find("evil") != std::string::npos) << f;
}

TEST_F(WalkTest, AFolderSwappedForADecoyDuringTheWalkIsNeverReadInItsPlace) {
  // "level" has two subfolders, each a chain one level deeper than the kept descriptors: whichever
  // is listed first, the other is still to be read when the walk climbs back to the closed
  // "level". At the first bottom the chain being walked moves out of "level", so that ".." leads
  // elsewhere, and "level" moves away for a decoy of that name. The decoy's subfolders and the
  // start folder's hold evil.txt; neither may be read in the place of "level".
  const int depth = static_cast<int>(dirreader::kOpenLevels) + 1;
  for (const std::string chain : {"a", "b"}) {
    deeptree::Make(dir.Folder("level/" + chain), "d", depth, "bottom.txt");
    dir.File(chain + "/evil.txt");
  }
  bool swapped = false;
  auto enumerate = ad.Events().EnumFilenames;
  ad.Events().EnumFilenames = [&](std::string f, int16_t t, std::string u) {
    enumerate(f, t, u);
    if (swapped || !f.ends_with("/bottom.txt")) return;
    swapped = true;
    const std::string chain = f.substr(R("level/").size(), 1);
    ASSERT_EQ(rename(R("level/" + chain).c_str(), R("away").c_str()), 0);
    ASSERT_EQ(rename(R("level").c_str(), R("moved").c_str()), 0);
    for (const std::string decoy : {"a", "b"}) dir.File("level/" + decoy + "/evil.txt");
  };
  Read("*.*", true);
  ASSERT_TRUE(swapped);
  for (const std::string& f : rec.Texts("Enum", 0))
    EXPECT_FALSE(f.rfind(R("level/"), 0) == 0 && f.find("evil") != std::string::npos) << f;
}

TEST_F(WalkTest, CancelDuringAYieldStopsAtTheNextFolder) {
  for (int i = 0; i < 6; ++i) dir.File(Numbered("f", i, "/x.txt"));
  int yields = 0;
  platform::SetYieldHook([&] {
    if (++yields == 3) ad.SetCancel(true);
  });
  Read("*.*", true, 3);
  // Visit 1 is the start folder, visit 2 the first subfolder; the third and every later visit
  // return at once.
  EXPECT_EQ(ad.FileCount(), 1);
  EXPECT_EQ(ad.DirectoryCount(), 6);  // the start folder's own entries are all delivered
  EXPECT_EQ(rec.Count("Done"), 0u);
}

TEST_F(WalkTest, OneYieldPerFolderVisitAndTheHourglass) {
  dir.File("a/x.txt");
  dir.File("a/b/y.txt");
  int yields = 0;
  std::vector<int> pointers;
  platform::SetMousePointer(platform::kPointerDefault);
  platform::SetYieldHook([&] { ++yields; });
  platform::SetMousePointerHook([&](int p) { pointers.push_back(p); });
  Read("*.*", true);
  EXPECT_EQ(yields, 3);  // root, a, a/b
  yields = 0;
  Read("*.txt", true);
  EXPECT_EQ(yields, 6);  // the pattern pass of each folder is a visit of its own
  EXPECT_EQ(pointers, (std::vector<int>{11, 0, 11, 0}));
  EXPECT_GE(ad.LastReadTime(), 0);
}

TEST_F(WalkTest, ListOverflowIsReported) {
  for (int i = 0; i < 5; ++i) dir.File(Numbered("f", i, ".txt"));
  for (int i = 0; i < 3; ++i) dir.Folder(Numbered("d", i));
  ad.SetListCapacity(2);
  Read("*.*", false, 1);
  EXPECT_EQ(rec.events,
            (std::vector<RecordedEvent>{{"Overflow", "Nicht alle Dateien wurden gelesen !", 3, ""},
                                        {"Overflow", "Nicht alle Verzeichnisse wurden gelesen !", 1, ""},
                                        {"Done", "", 0, ""}}));
  EXPECT_EQ(ad.FileCount(), 2);  // what the list holds
  rec.Reset();
  Read("*.*", false, 1, 0);  // folders are not checked when only files are read
  EXPECT_EQ(rec.Texts("Overflow"), std::vector<std::string>{"Nicht alle Dateien wurden gelesen !"});
}

TEST_F(WalkTest, StatusOrder) {
  dir.File("a.txt");
  dir.File("sub/b.txt");
  ad.SetShowStatus(true);
  Read("*.*", true);
  // Only folders become status texts; each just after its own EnumFilenames.
  ASSERT_FALSE(rec.events.empty());
  EXPECT_EQ(rec.events.front(), (RecordedEvent{"Status", R(""), 0, ""}));
  EXPECT_EQ(AsSet(rec.Texts("Status")), (Set{R(""), R("sub/")}));
  for (size_t i = 0; i + 1 < rec.events.size(); ++i)
    if (rec.events[i].name == "Enum" && rec.events[i].number == 1) {
      EXPECT_EQ(rec.events[i + 1], (RecordedEvent{"Status", rec.events[i].text, 0, ""}));
    }

  // With files as status texts too, each file's status follows its event.
  ad.SetStatusDirsOnly(false);
  EXPECT_EQ(ad.StatusTag(), "");
  rec.Reset();
  Read("*.*", true);
  for (size_t i = 0; i + 1 < rec.events.size(); ++i)
    if (rec.events[i].name == "Enum") {
      EXPECT_EQ(rec.events[i + 1], (RecordedEvent{"Status", rec.events[i].text, 0, ""}));
    }
  EXPECT_EQ(rec.Count("Status"), 4u);

  // The status relay is never emptied: a read whose first status equals the last one raises none.
  TestDir single;
  single.File("only.txt");
  ad.SetStatusDirsOnly(true);
  ad.SetPath(single.Root());
  rec.Reset();
  ad.ReadContens();
  EXPECT_EQ(rec.Count("Status"), 1u);
  rec.Reset();
  ad.ReadContens();
  EXPECT_EQ(rec.Count("Status"), 0u);
  EXPECT_EQ(rec.Count("Enum"), 1u);
}

TEST_F(WalkTest, TheSamePathTwiceInARowIsOneEvent) {
  dir.File("a.txt");
  Read("a.txt;A.TXT", false);
  EXPECT_EQ(rec.Texts("Enum"), std::vector<std::string>{R("a.txt")});
  EXPECT_EQ(ad.FileCount(), 2);
}

TEST_F(WalkTest, MissingFolderDeliversNothingButEnds) {
  ad.SetPath(dir.Path("missing"));
  ad.SetReadType(dirreader::Delivery::Events);
  ad.ReadContens();
  EXPECT_EQ(rec.events, (std::vector<RecordedEvent>{{"Done", "", 0, ""}}));
  EXPECT_EQ(ad.FileCount(), 0);
  EXPECT_EQ(ad.DirectoryCount(), 0);
}

TEST_F(WalkTest, EmptyPathReadsTheCurrentFolderWithBareNames) {
  dir.File("a.txt");
  dir.File("sub/b.txt");
  char old[PATH_MAX];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(dir.Root().c_str()), 0);
  ad.SetPath("");
  ad.SetPattern("*.*");
  ad.SetIncludeSubDirs(true);
  ad.SetReadType(dirreader::Delivery::Events);
  ad.ReadContens();
  ASSERT_EQ(chdir(old), 0);
  EXPECT_EQ(AsSet(rec.Texts("Enum")), (Set{"a.txt", "sub/", "sub/b.txt"}));
}

TEST_F(WalkTest, NamesAreDeliveredByteForByte) {
  const std::string names[] = {"\xff\xfe.txt", "new\nline.txt", "back\\slash.txt", " lead.txt",
                               "trail.txt ", "tab\t.txt"};
  for (const auto& n : names) dir.File(n);
  dir.File(" sp /inner.txt");  // a folder with blanks at both ends
  dir.File("\xe4/x.txt");      // a Latin-1 folder name
  Read("*.*", true);
  Set expected;
  for (const auto& n : names) expected.insert(R(n));
  expected.insert(R(" sp /inner.txt"));
  expected.insert(R("\xe4/x.txt"));
  EXPECT_EQ(AsSet(rec.Texts("Enum", 0)), expected);
  EXPECT_EQ(AsSet(rec.Texts("Enum", 1)), (Set{R(" sp /"), R("\xe4/")}));
  rec.Reset();
  Read("*.TXT", true);  // the pattern pass over such names
  EXPECT_EQ(AsSet(rec.Texts("Enum", 0)).size(), 7u);
}

// A read of the same reader from inside its running read is refused; another reader read there
// runs on its own and leaves the running read's counters and end as they were.
TEST_F(WalkTest, ANestedReadOfTheSameReaderIsRefusedAnotherReaderReadsOnItsOwn) {
  dir.File("a.txt");
  dir.File("sub/b.txt");
  CBApiDir other;
  Recorder otherRec(other);
  other.SetPath(dir.Root());
  other.SetReadType(dirreader::Delivery::Events);
  int nested = 0;
  auto enumerate = ad.Events().EnumFilenames;
  ad.Events().EnumFilenames = [&](std::string f, int16_t t, std::string u) {
    enumerate(f, t, u);
    if (nested++ == 0) {
      ad.ReadContens();
      other.ReadContens();
    }
  };
  Read("*.*", true);
  EXPECT_EQ(rec.Count("Enum"), 3u);
  EXPECT_EQ(rec.Count("Done"), 1u);
  EXPECT_EQ(ad.FileCount(), 2);
  EXPECT_EQ(ad.DirectoryCount(), 1);
  // The other reader, without subfolders: the top folder's file and folder.
  EXPECT_EQ(AsSet(otherRec.Texts("Enum")), (Set{R("a.txt"), R("sub/")}));
  EXPECT_EQ(otherRec.Count("Done"), 1u);
  EXPECT_EQ(other.FileCount(), 1);
  EXPECT_EQ(other.DirectoryCount(), 1);
}

// Steps two threads wait for each other at; every wait is bounded, and a wait that ran out says so.
class Meeting {
 public:
  void Reach(int step) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_reached.insert(step);
    }
    m_changed.notify_all();
  }
  bool WaitFor(int step) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_reached.count(step) > 0; });
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::set<int> m_reached;
};

// Two readers, each walking its own tree on a thread of its own, meet inside their reads (both at
// their first entry); then the first one stops its read there or reads on. The second reads its
// whole tree with its own counts and end, whatever the first does, and so does the first when it
// goes on: nothing of a walk (stop request, counters, the running mark) is shared between readers.
TEST(ConcurrentReads, TwoReadersOnTwoThreadsDoNotMeetInTheirWalks) {
  enum Step { FirstInside, SecondInside, FirstDecided };
  for (const bool firstStops : {false, true}) {
    SCOPED_TRACE(firstStops ? "the first reader stops" : "both read on");
    // first: 3 folders of 2 files; second: 4 folders of 1 file and a file at the top.
    TestDir firstTree, secondTree;
    for (int i = 0; i < 3; ++i) {
      firstTree.File(Numbered("f", i, "/one.txt"));
      firstTree.File(Numbered("f", i, "/two.txt"));
    }
    for (int i = 0; i < 4; ++i) secondTree.File(Numbered("g", i, "/one.txt"));
    secondTree.File("top.txt");

    CBApiDir first, second;
    Recorder firstRec(first), secondRec(second);
    for (auto [reader, tree] : {std::pair{&first, &firstTree}, std::pair{&second, &secondTree}}) {
      reader->SetPath(tree->Root());
      reader->SetPattern("*.*");
      reader->SetIncludeSubDirs(true);
      reader->SetReadType(dirreader::Delivery::Events);
      reader->SetContentType(dirreader::ReadContent::FilesAndFolders);
    }
    Meeting meeting;
    bool firstMet = false, secondMet = false;
    auto firstEnumerate = first.Events().EnumFilenames;
    first.Events().EnumFilenames = [&](std::string f, int16_t t, std::string u) {
      firstEnumerate(f, t, u);
      if (firstRec.Count("Enum") != 1) return;
      meeting.Reach(FirstInside);
      firstMet = meeting.WaitFor(SecondInside);
      if (firstStops) first.SetCancel(true);
      meeting.Reach(FirstDecided);
    };
    auto secondEnumerate = second.Events().EnumFilenames;
    second.Events().EnumFilenames = [&](std::string f, int16_t t, std::string u) {
      secondEnumerate(f, t, u);
      if (secondRec.Count("Enum") != 1) return;
      meeting.Reach(SecondInside);
      secondMet = meeting.WaitFor(FirstDecided);
    };
    std::thread firstThread([&] { first.ReadContens(); });
    std::thread secondThread([&] { second.ReadContens(); });
    firstThread.join();
    secondThread.join();

    EXPECT_TRUE(firstMet);
    EXPECT_TRUE(secondMet);
    Set secondAll{secondTree.Path("top.txt")};
    for (int i = 0; i < 4; ++i) {
      secondAll.insert(secondTree.Path(Numbered("g", i, "/")));
      secondAll.insert(secondTree.Path(Numbered("g", i, "/one.txt")));
    }
    EXPECT_EQ(AsSet(secondRec.Texts("Enum")), secondAll);
    EXPECT_EQ(second.FileCount(), 5);
    EXPECT_EQ(second.DirectoryCount(), 4);
    EXPECT_EQ(secondRec.Count("Done"), 1u);
    EXPECT_EQ(secondRec.Count("Canceled"), 0u);
    EXPECT_FALSE(second.Cancel());
    if (firstStops) {
      EXPECT_EQ(firstRec.Count("Enum"), 1u);
      EXPECT_EQ(firstRec.Count("Done"), 0u);
      EXPECT_TRUE(first.Cancel());
    } else {
      EXPECT_EQ(firstRec.Count("Enum"), 9u);
      EXPECT_EQ(first.FileCount(), 6);
      EXPECT_EQ(first.DirectoryCount(), 3);
      EXPECT_EQ(firstRec.Count("Done"), 1u);
    }
  }
}

TEST_F(WalkTest, FindsFilesBelowPathsLongerThanPathMax) {
  const std::string name(200, 'n');
  std::string bottom = deeptree::Make(dir.Root(), name, 25, "deep.txt");
  Read("*.txt", true);
  EXPECT_EQ(rec.Texts("Enum"), std::vector<std::string>{bottom + "/deep.txt"});
  rec.Reset();
  Read("*.*", true);
  EXPECT_EQ(rec.Count("Enum"), 26u);
  deeptree::Remove(dir.Root(), name);
}

TEST_F(WalkTest, UnreadableFolderYieldsNothing) {
  dir.File("open/a.txt");
  dir.File("closed/b.txt");
  dir.SetMode("", 0755);
  dir.SetMode("closed", 0);
  EXPECT_TRUE(asotheruser::Run([&] {
    Read("*.*", true);
    return AsSet(rec.Texts("Enum")) == Set{R("open/"), R("open/a.txt"), R("closed/")};
  }));
}

TEST_F(WalkTest, ClassifyEntry) {
  struct Case {
    const char* name;
    uint32_t attributes;
    uint32_t mask;
    dirreader::EntryClass kind;
    const char* path;
  };
  const uint32_t all = dirreader::AttributeMask(true, true, true, true) | 0xFFD8;
  const uint32_t noHidden = dirreader::AttributeMask(true, false, true, true) | 0xFFD8;
  using dirreader::EntryClass;
  const Case cases[] = {
      {"f", 0x20, all, EntryClass::File, "/r/f"},
      {"d", 0x10, all, EntryClass::Folder, "/r/d/"},
      {".", 0x12, all, EntryClass::None, ""},
      {"..", 0x12, all, EntryClass::None, ""},
      {".h", 0x22, noHidden, EntryClass::None, ""},
      {".hd", 0x12, noHidden, EntryClass::None, ""},
      {"big", 0x10020, all, EntryClass::None, ""},  // a bit above the low sixteen never passes
      {"link", 0x400, noHidden, EntryClass::File, "/r/link"},
  };
  for (const Case& c : cases) {
    std::string path;
    platform::FindEntry e{c.name, c.attributes, std::nullopt};
    EXPECT_EQ(dirreader::ClassifyEntry(e, "/r/", c.mask, path), c.kind) << c.name;
    if (c.kind != EntryClass::None) {
      EXPECT_EQ(path, c.path);
    }
  }
}

}  // namespace
