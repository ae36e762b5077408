// The walk's filter: times and sizes of files at their edges, and folders to skip, in both ways a
// pass takes a folder apart ("*.*": every entry as listed; "*": matches first, then subfolders).
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "dirreader/CBApiDir.h"
#include "dirreader/EntryFilter.h"
#include "tests/common/TestDir.h"
#include "tests/dirreader/Recorder.h"

namespace {

using dirreader::CBApiDir;
using dirreader::EntryFilter;
using Set = std::set<std::string>;

// 2026-01-01 00:00:00 UTC: the bound of the time cases.
constexpr int64_t kBound = 1767225600;

void SetTimeNs(const std::string& path, int64_t sec, long nsec) {
  const timespec ts[2] = {{static_cast<time_t>(sec), nsec}, {static_cast<time_t>(sec), nsec}};
  utimensat(AT_FDCWD, path.c_str(), ts, AT_SYMLINK_NOFOLLOW);
}

// Every delivered path below root, relative to it, for both pass modes (which must agree).
Set Walked(const std::string& root, const EntryFilter& filter) {
  Set result;
  for (const char* pattern : {"*.*", "*"}) {
    CBApiDir ad;
    Recorder rec(ad);
    ad.SetPath(root);
    ad.SetPattern(pattern);
    ad.SetIncludeSubDirs(true);
    ad.SetReadType(dirreader::Delivery::Events);
    ad.SetContentType(dirreader::ReadContent::FilesAndFolders);
    ad.SetEntryFilter(filter);
    ad.ReadContens();
    Set got;
    for (const std::string& p : rec.Texts("Enum")) got.insert(p.substr(root.size() + 1));
    if (std::string(pattern) == "*.*") result = got;
    else EXPECT_EQ(got, result) << "the pattern pass \"*\" delivers what \"*.*\" does";
  }
  return result;
}

// changedFrom, changedBefore, minSize, maxSize.
struct Bounds {
  std::optional<int64_t> from, before, min, max;
};
constexpr std::nullopt_t none = std::nullopt;

EntryFilter FilterOf(const Bounds& b) {
  EntryFilter f;
  f.changedFrom = b.from;
  f.changedBefore = b.before;
  f.minSize = b.min;
  f.maxSize = b.max;
  return f;
}

TEST(EntryFilterWalk, TimesAndSizesAtTheirEdges) {
  TestDir dir;
  dir.File("sizes/b1023", std::string(1023, 'x'));
  dir.File("sizes/b1024", std::string(1024, 'x'));
  dir.File("sizes/b1025", std::string(1025, 'x'));
  dir.Symlink("b1024", "sizes/link");  // its own size is 5: the length of "b1024"
  dir.File("times/t-1");
  dir.File("times/t0");
  dir.File("times/t0.5");
  dir.File("times/t+1");
  SetTimeNs(dir.Path("times/t-1"), kBound - 1, 999999999);
  SetTimeNs(dir.Path("times/t0"), kBound, 0);
  SetTimeNs(dir.Path("times/t0.5"), kBound, 500000000);
  SetTimeNs(dir.Path("times/t+1"), kBound + 1, 0);
  // The folders are older than every bound and still listed: their own time says nothing.
  SetTimeNs(dir.Path("times"), kBound - 1000, 0);
  SetTimeNs(dir.Path("sizes"), kBound - 1000, 0);

  const Set folders = {"sizes/", "times/"};
  const Set sizes = {"sizes/b1023", "sizes/b1024", "sizes/b1025", "sizes/link"};
  const Set times = {"times/t-1", "times/t0", "times/t0.5", "times/t+1"};
  auto with = [&](Set a, const Set& b) {
    a.insert(b.begin(), b.end());
    return a;
  };
  const struct {
    const char* what;
    Bounds bounds;
    Set files;
  } cases[] = {
      {"no bound", {none, none, none, none}, with(sizes, times)},
      {"at least 1024", {none, none, 1024, none}, {"sizes/b1024", "sizes/b1025"}},
      {"at most 1024", {none, none, none, 1024}, with({"sizes/b1023", "sizes/b1024", "sizes/link"}, times)},
      {"exactly 1024", {none, none, 1024, 1024}, {"sizes/b1024"}},
      {"at least 0", {none, none, 0, none}, with(sizes, times)},
      {"changed at or after the bound", {kBound, none, none, none}, with(sizes, {"times/t0", "times/t0.5", "times/t+1"})},
      {"changed before the bound", {none, kBound, none, none}, {"times/t-1"}},
      {"within the bound's second", {kBound, kBound + 1, none, none}, {"times/t0", "times/t0.5"}},
      {"an empty range", {kBound + 1, kBound, none, none}, {}},
      {"size and time together", {kBound, none, none, 0}, {"times/t0", "times/t0.5", "times/t+1"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Walked(dir.Root(), FilterOf(c.bounds)), with(folders, c.files)) << c.what;
}

TEST(EntryFilterWalk, SkippedFoldersAreNeitherListedNorEntered) {
  TestDir dir;
  dir.File(".git/config");
  dir.File("keep/.git/HEAD");
  dir.File("keep/sub/node_modules/x.js");
  dir.File("keep/sub/y.js");
  dir.File("node_modules/z.js");
  dir.File("cache-a/c");
  dir.File("cache-b/c");
  dir.File("other/.git");  // a file of that name (as in a work tree of a submodule) is kept
  dir.File("other/node_modules.js");
  const std::string startName = dir.Root().substr(dir.Root().rfind('/') + 1);

  const Set everything = {".git/", ".git/config", "keep/", "keep/.git/", "keep/.git/HEAD", "keep/sub/",
                          "keep/sub/node_modules/", "keep/sub/node_modules/x.js", "keep/sub/y.js",
                          "node_modules/", "node_modules/z.js", "cache-a/", "cache-a/c", "cache-b/",
                          "cache-b/c", "other/", "other/.git", "other/node_modules.js"};
  const struct {
    std::string skip;
    Set expected;
  } cases[] = {
      {"", everything},
      {".git;node_modules;cache-*",
       {"keep/", "keep/sub/", "keep/sub/y.js", "other/", "other/.git", "other/node_modules.js"}},
      {" .GIT ; ;NODE_MODULES",  // trimmed, empty items dropped, letter case as in name patterns
       {"keep/", "keep/sub/", "keep/sub/y.js", "cache-a/", "cache-a/c", "cache-b/", "cache-b/c", "other/",
        "other/.git", "other/node_modules.js"}},
      {"cache-?;sub",
       {".git/", ".git/config", "keep/", "keep/.git/", "keep/.git/HEAD", "node_modules/", "node_modules/z.js",
        "other/", "other/.git", "other/node_modules.js"}},
      {startName, everything},  // the start folder is always read
  };
  for (const auto& c : cases) {
    EntryFilter f;
    f.SetSkipFolders(c.skip);
    EXPECT_EQ(Walked(dir.Root(), f), c.expected) << "skip \"" << c.skip << "\"";
  }
}

// The lstat a size or time filter needed travels with the entry: nothing reads it again.
TEST(EntryFilterWalk, TheFiltersLstatTravelsWithTheEntry) {
  TestDir dir;
  dir.File("a/file", "12345");
  dir.Symlink("file", "a/link");
  struct Sink : dirreader::EntrySink {
    std::map<std::string, dirreader::FoundEntry> seen;
    bool Take(dirreader::FoundEntry&& e) override {
      seen[e.path] = std::move(e);
      return true;
    }
  } sink;
  for (const char* pattern : {"*.*", "*"}) {
    sink.seen.clear();
    CBApiDir ad;
    ad.SetEntrySink(&sink);
    ad.SetPath(dir.Root());
    ad.SetPattern(pattern);
    ad.SetIncludeSubDirs(true);
    ad.SetReadType(dirreader::Delivery::Events);
    EntryFilter f;
    f.minSize = 0;
    ad.SetEntryFilter(f);
    ad.ReadContens();
    const dirreader::FoundEntry& file = sink.seen[dir.Path("a/file")];
    ASSERT_TRUE(file.status) << pattern;
    EXPECT_EQ(file.status->size, 5);
    EXPECT_TRUE(S_ISREG(file.status->mode));
    const dirreader::FoundEntry& link = sink.seen[dir.Path("a/link")];
    ASSERT_TRUE(link.status) << pattern;
    EXPECT_TRUE(S_ISLNK(link.status->mode)) << "the link's own lstat, not its target's";
    EXPECT_EQ(link.kind, dirreader::EntryKind::Link);
  }
}

}  // namespace
