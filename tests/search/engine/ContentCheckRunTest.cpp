// ContentCheckRun driven as the window and dateisuche-cli drive it: the run is the reader's entry
// sink, Finish follows the walk. Whatever the number of workers, the entries come out as the walk
// delivered them, with the answers of the check on the walk's thread, and nothing comes out once
// the reader's Cancel is set or the output has said stop.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "dirreader/CBApiDir.h"
#include "platform/core/FileAttributes.h"
#include "platform/core/Hooks.h"
#include "search/engine/ContentCheckRun.h"
#include "tests/common/ContentTree.h"
#include "tests/common/SpentDescriptors.h"
#include "tests/common/TestDir.h"
#include "tests/common/YieldHookGuard.h"
#include "tests/dirreader/Recorder.h"
#include "tests/platform/core/AsOtherUser.h"

namespace {

struct Entry {
  std::string path;
  int16_t typ = 0;
  bool operator==(const Entry&) const = default;
};
using Entries = std::vector<Entry>;

void PrintTo(const Entry& e, std::ostream* os) { *os << e.path << " (" << e.typ << ")"; }

// 0: no pool, the run checks each file on the walk's thread.
constexpr unsigned kWorkerCounts[] = {0, 1, 2, 8};

CheckThreads Workers(unsigned n) { return {n, n}; }

// A small buffer, so that a tree of a few dozen files fills it and the walk waits on it.
constexpr WalkOrderLimits kSmallBuffer{32, 4 << 20};

// The output of a run in a test: records what it takes, asks the test whether to go on.
class Output : public dirreader::EntrySink {
 public:
  explicit Output(std::function<bool(const dirreader::FoundEntry&)> take) : m_take(std::move(take)) {}
  bool Take(dirreader::FoundEntry&& entry) override { return m_take(entry); }

 private:
  std::function<bool(const dirreader::FoundEntry&)> m_take;
};

SearchCriteria Needle() {
  return SearchCriteria::FromUtf8Input(kContentTreeNeedle, TextMode::Normal, false);
}

// The reader reports every entry below root by events, as the window and dateisuche-cli read.
void SetWholeTree(dirreader::CBApiDir& reader, const std::string& root) {
  reader.SetReadType(dirreader::Delivery::Events);
  reader.SetContentType(dirreader::ReadContent::FilesAndFolders);
  reader.SetIncludeSubDirs(true);
  reader.SetPath(root);
  reader.SetPattern("*.*");
}

// What a test does inside a run; each gets the reader, to set its Cancel.
struct RunHooks {
  std::function<void(dirreader::CBApiDir&, size_t delivered)> afterDeliver;
  size_t outputStopsAt = 0;  // the output says stop at this entry (0: never)
  std::function<void(dirreader::CBApiDir&, int folder)> atFolder;  // StatusChanged, 1 = start
  std::function<void(dirreader::CBApiDir&, int yield)> atYield;    // 1 = the first
};

struct RunResult {
  Entries delivered;
  bool deliveredAfterCancel = false;
  bool readerCancelled = false;  // after the run
};

// One search of root for the tree's text, the run being the reader's entry sink.
RunResult SearchTree(const std::string& root, unsigned workers, const RunHooks& hooks = {},
                     const SearchCriteria& criteria = Needle()) {
  YieldHookGuard guard;
  dirreader::CBApiDir reader;
  SetWholeTree(reader, root);
  int yields = 0, folders = 0;
  // Events, yields and deliveries all come on the thread that runs the walk.
  const std::thread::id owner = std::this_thread::get_id();
  const auto onOwner = [owner](const char* what) {
    if (std::this_thread::get_id() != owner) ADD_FAILURE() << what << " on a worker thread";
  };
  // Set before the run, which puts its own yield in front of it.
  platform::SetYieldHook([&] {
    onOwner("yield");
    if (hooks.atYield) hooks.atYield(reader, ++yields);
  });
  if (hooks.atFolder) {
    reader.SetShowStatus(true);
    reader.SetStatusDirsOnly(true);
    reader.Events().StatusChanged = [&](std::string) { hooks.atFolder(reader, ++folders); };
  }
  RunResult result;
  Output output([&](const dirreader::FoundEntry& entry) {
    onOwner("Take");
    if (reader.Cancel()) result.deliveredAfterCancel = true;
    result.delivered.push_back({entry.path, entry.Typ()});
    if (hooks.afterDeliver) hooks.afterDeliver(reader, result.delivered.size());
    return result.delivered.size() != hooks.outputStopsAt;
  });
  ContentCheckRun run(reader, criteria, Workers(workers), output, kSmallBuffer);
  reader.ReadContens();
  run.Finish();
  result.readerCancelled = reader.Cancel();
  return result;
}

// The entries of the plain walk (no content test) whose relative paths are in wanted (all when it
// is empty), in walk order.
Entries WalkOrderOf(const TestDir& dir, const std::set<std::string>& wanted = {}) {
  dirreader::CBApiDir reader;
  SetWholeTree(reader, dir.Root());
  Recorder recorder(reader);
  reader.ReadContens();
  Entries entries;
  for (const RecordedEvent& e : recorder.events) {
    if (e.name == "Enum" && (wanted.empty() || wanted.count(e.text.substr(dir.Root().size() + 1))))
      entries.push_back({e.text, static_cast<int16_t>(e.number)});
  }
  return entries;
}

bool IsPrefix(const Entries& part, const Entries& all) {
  return part.size() <= all.size() && std::equal(part.begin(), part.end(), all.begin());
}

// The tree holds more entries than the buffer does at once, so the walk also waits on a full
// buffer.
TEST(ContentCheckRun, HitsInWalkOrderForEveryWorkerCount) {
  TestDir dir;
  const int smallFiles = static_cast<int>(kSmallBuffer.entries) + 40;
  MakeContentTree(dir, smallFiles);
  const Entries expected = WalkOrderOf(dir, ContentTreeHits(smallFiles));
  ASSERT_EQ(expected.size(), ContentTreeHits(smallFiles).size());
  for (unsigned workers : kWorkerCounts) {
    EXPECT_EQ(SearchTree(dir.Root(), workers).delivered, expected) << workers << " workers";
    // A host whose row handler lets the window pump its events: the yield comes back into the
    // run in the middle of a delivery.
    RunHooks hooks;
    hooks.afterDeliver = [](dirreader::CBApiDir&, size_t) { platform::YieldToEvents(); };
    EXPECT_EQ(SearchTree(dir.Root(), workers, hooks).delivered, expected)
        << workers << " workers, yield in Deliver";
  }
}

// Where no thread can be started (a limit on processes), the run checks every file on the walk's
// thread rather than failing.
TEST(ContentCheckRun, NoThreadToBeHadChecksOnTheWalksThread) {
  TestDir dir;
  MakeContentTree(dir, 20);
  chmod(dir.Root().c_str(), 0755);
  const Entries expected = SearchTree(dir.Root(), 0).delivered;
  ASSERT_FALSE(expected.empty());
  EXPECT_TRUE(asotheruser::Run([&] {
    const rlimit none{0, 0};
    if (setrlimit(RLIMIT_NPROC, &none) != 0) return false;
    return SearchTree(dir.Root(), 8).delivered == expected;
  }));
}

// Without a text every entry is listed, folders and the FIFO too, and no file is opened: there is
// no pool to hand them to, whatever the workers asked for.
TEST(ContentCheckRun, NameOnlySearchListsEveryEntry) {
  TestDir dir;
  MakeContentTree(dir, 20);
  const Entries all = WalkOrderOf(dir);
  const SearchCriteria noText;
  for (unsigned workers : kWorkerCounts) {
    EXPECT_EQ(SearchTree(dir.Root(), workers, {}, noText).delivered, all) << workers << " workers";
    dirreader::CBApiDir reader;
    Output output([](const dirreader::FoundEntry&) { return true; });
    EXPECT_EQ(ContentCheckRun(reader, noText, Workers(workers), output).Workers(), 0u);
  }
}

// The window's row limit and a command line whose output failed: the output says stop at an
// entry, or a handler sets Cancel while it takes one. Either way the run gives the first entries,
// the reader is cancelled, and nothing comes after.
TEST(ContentCheckRun, StopFromTheOutputGivesTheFirstEntries) {
  TestDir dir;
  MakeContentTree(dir, 400);
  const Entries all = SearchTree(dir.Root(), 0).delivered;
  ASSERT_GT(all.size(), 20u);
  for (bool bySink : {true, false}) {
    for (size_t limit : {size_t{1}, all.size() / 2, all.size() - 1}) {
      for (unsigned workers : kWorkerCounts) {
        RunHooks hooks;
        if (bySink) hooks.outputStopsAt = limit;
        hooks.afterDeliver = [&](dirreader::CBApiDir& reader, size_t delivered) {
          if (delivered == limit && !bySink) reader.SetCancel(true);
        };
        RunResult run = SearchTree(dir.Root(), workers, hooks);
        const std::string what = std::string(bySink ? "output says stop" : "Cancel") + " at " +
                                 std::to_string(limit) + ", " + std::to_string(workers) + " workers";
        EXPECT_EQ(run.delivered, Entries(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(limit))) << what;
        EXPECT_FALSE(run.deliveredAfterCancel) << what;
        EXPECT_TRUE(run.readerCancelled) << what;
      }
    }
  }
}

// Stop, New search and closing set Cancel from other handlers. A pool delivers an entry only once
// its answer is known, so it may have delivered fewer entries by then than the handler's own test
// would have; what it delivered is the start of the full list all the same.
TEST(ContentCheckRun, CancelFromOtherHandlersEndsDelivery) {
  TestDir dir;
  MakeContentTree(dir, 400);
  const Entries all = SearchTree(dir.Root(), 0).delivered;
  const struct {
    const char* name;
    int folder;  // Cancel at this StatusChanged (0: not)
    int yield;   // Cancel at this yield (0: not)
    bool nothing;  // before the first entry: nothing at all is delivered
  } cases[] = {
      {"start folder", 1, 0, true},
      {"third folder", 3, 0, false},
      {"sixth folder", 6, 0, false},
      {"first yield", 0, 1, true},
      {"fifth yield", 0, 5, false},
      {"40th yield", 0, 40, false},
  };
  for (const auto& c : cases) {
    for (unsigned workers : kWorkerCounts) {
      RunHooks hooks;
      if (c.folder)
        hooks.atFolder = [&c](dirreader::CBApiDir& reader, int folder) {
          if (folder == c.folder) reader.SetCancel(true);
        };
      if (c.yield)
        hooks.atYield = [&c](dirreader::CBApiDir& reader, int yield) {
          if (yield == c.yield) reader.SetCancel(true);
        };
      RunResult run = SearchTree(dir.Root(), workers, hooks);
      EXPECT_TRUE(IsPrefix(run.delivered, all)) << c.name << ", " << workers << " workers";
      EXPECT_FALSE(run.deliveredAfterCancel) << c.name << ", " << workers << " workers";
      if (c.nothing) {
        EXPECT_TRUE(run.delivered.empty()) << c.name << ", " << workers << " workers";
      }
    }
  }
}

// An entry the walk saw as a regular file may be gone or be something else by the time a worker
// gets to it: the answer is that of what is there when it is opened, and nothing is waited for.
TEST(ContentCheckRun, EntriesChangedSinceTheWalk) {
  TestDir dir;
  const std::string fifo = dir.Fifo("fifo");
  const std::string hit = dir.File("hit.txt", "eine Nadel");
  const std::string folder = dir.Folder("ordner");
  const std::string padded(5000, 'x');
  const auto replaceBy = [](const std::string& target) {
    return [target](const std::string& path) {
      std::filesystem::remove(path);
      std::filesystem::create_symlink(target, path);
    };
  };
  const struct {
    const char* name;
    std::string before;  // the content the walk saw
    std::function<void(const std::string& path)> change;
    bool listed;
  } cases[] = {
      {"unchanged hit", "Nadel", [](const std::string&) {}, true},
      {"unchanged, no hit", "Heu", [](const std::string&) {}, false},
      {"removed", "Nadel", [](const std::string& p) { std::filesystem::remove(p); }, false},
      {"replaced by a FIFO", "Nadel",
       [](const std::string& p) {
         std::filesystem::remove(p);
         mkfifo(p.c_str(), 0644);
       },
       false},
      {"replaced by a link to a FIFO", "Nadel", replaceBy(fifo), false},
      {"replaced by a link to /dev/zero", "Nadel", replaceBy("/dev/zero"), false},
      {"replaced by a link to a folder", "Nadel", replaceBy(folder), false},
      {"replaced by a link to a hit", "Heu", replaceBy(hit), true},
      {"replaced by a folder", "Nadel",
       [](const std::string& p) {
         std::filesystem::remove(p);
         std::filesystem::create_directory(p);
       },
       false},
      {"replaced by a file holding it", "Heu",
       [](const std::string& p) {
         std::filesystem::remove(p);
         std::ofstream(p) << "Nadel";
       },
       true},
      {"truncated before the hit", padded + "Nadel",
       [](const std::string& p) { truncate(p.c_str(), 4000); }, false},
      {"emptied", "Nadel", [](const std::string& p) { truncate(p.c_str(), 0); }, false},
      {"grown by the hit", padded, [](const std::string& p) { std::ofstream(p, std::ios::app) << "Nadel"; },
       true},
  };
  Entries expected;
  std::vector<std::string> paths;
  for (size_t i = 0; i < std::size(cases); ++i) {
    paths.push_back(dir.File(Numbered("e", i), cases[i].before));
    cases[i].change(paths.back());
    if (cases[i].listed) expected.push_back({paths.back(), 0});
  }
  for (unsigned workers : kWorkerCounts) {
    Entries delivered;
    dirreader::CBApiDir reader;
    Output output([&](const dirreader::FoundEntry& e) {
      delivered.push_back({e.path, e.Typ()});
      return true;
    });
    ContentCheckRun run(reader, Needle(), Workers(workers), output);
    for (const std::string& path : paths) run.Take(dirreader::FoundEntry::FromWalk(path, platform::kAttrArchive));
    run.Finish();
    EXPECT_EQ(delivered, expected) << workers << " workers";
  }
}

// Closing during a run over huge files: the workers give them up at their next piece, whether the
// run goes away in the middle or its Finish is stopped, and the hits queued behind them never
// come out.
TEST(ContentCheckRun, EndsWithoutReadingHugeFiles) {
  TestDir dir;
  std::vector<std::string> paths;
  for (size_t i = 0; i < 8; ++i) paths.push_back(dir.SparseFile(Numbered("gross", i), 5LL << 30));
  for (size_t i = 0; i < 3; ++i) paths.push_back(dir.File(Numbered("treffer", i), "Nadel"));
  for (bool finish : {false, true}) {
    for (unsigned workers : {1u, 2u, 8u}) {
      YieldHookGuard guard;
      dirreader::CBApiDir reader;
      bool finishing = false;
      // The window's Stop comes in while Finish waits and pumps its events.
      platform::SetYieldHook([&] {
        if (finishing && !reader.Cancel()) reader.SetCancel(true);
      });
      Entries delivered;
      {
        Output output([&](const dirreader::FoundEntry& e) {
          delivered.push_back({e.path, e.Typ()});
          return true;
        });
        ContentCheckRun run(reader, Needle(), Workers(workers), output);
        for (const std::string& path : paths) run.Take(dirreader::FoundEntry::FromWalk(path, platform::kAttrArchive));
        if (finish) {
          finishing = true;
          run.Finish();
          EXPECT_TRUE(reader.Cancel());
        }
      }
      EXPECT_TRUE(delivered.empty()) << (finish ? "stopped in Finish, " : "destroyed, ") << workers
                                     << " workers";
    }
  }
}

}  // namespace

namespace {

// Files whose pages are dropped from the page cache, so that the first read of each comes from
// the disk.
std::vector<std::string> ColdFiles(const TestDir& dir, int count) {
  std::vector<std::string> paths;
  for (int i = 0; i < count; ++i) {
    const std::string path = dir.File(Numbered("kalt/f", i), std::string(64 * 1024, 'x') + "Nadel");
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd >= 0) {
      fdatasync(fd);
      posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
      close(fd);
    }
    paths.push_back(path);
  }
  return paths;
}

unsigned WorkersAfterColdRun(const std::vector<std::string>& paths, CheckThreads threads) {
  dirreader::CBApiDir reader;
  size_t listed = 0;
  Output output([&](const dirreader::FoundEntry&) {
    ++listed;
    return true;
  });
  ContentCheckRun run(reader, Needle(), threads, output);
  for (const std::string& path : paths) run.Take(dirreader::FoundEntry::FromWalk(path, platform::kAttrArchive));
  run.Finish();
  EXPECT_EQ(listed, paths.size());
  return run.Workers();
}

// While files come from the disk the default pool grows beyond one worker per processor; the
// number a user asked for is never exceeded.
TEST(ContentCheckRun, ThreadsAskedForAreNeverExceeded) {
  TestDir dir;
  const unsigned grown = WorkersAfterColdRun(ColdFiles(dir, 200), {2, CheckThreads::kDiskWorkers});
  if (grown <= 2) GTEST_SKIP() << "the file system gave every first piece from the cache";
  EXPECT_EQ(WorkersAfterColdRun(ColdFiles(dir, 200), CheckThreads::Exactly(2)), 2u);
  EXPECT_EQ(WorkersAfterColdRun(ColdFiles(dir, 50), CheckThreads::Exactly(1)), 0u) << "one thread: no pool";
}

}  // namespace

namespace {

// A file that cannot be opened because the process has no descriptor left is neither listed nor
// taken for one without the text: the run ends there and says which file it was.
TEST(ContentCheckRun, NoDescriptorLeftEndsTheRunAtTheFile) {
  TestDir dir;
  const std::string first = dir.File("a/eins.txt", "Nadel");
  const std::string second = dir.File("b/zwei.txt", "Nadel");
  dirreader::CBApiDir reader;
  Entries delivered;
  Output output([&](const dirreader::FoundEntry& e) {
    delivered.push_back({e.path, e.Typ()});
    return true;
  });
  ContentCheckRun run(reader, Needle(), Workers(0), output);
  run.Take(dirreader::FoundEntry::FromWalk(first, platform::kAttrArchive));
  bool goesOn = true;
  {
    SpentDescriptors spent;
    ASSERT_TRUE(spent.AllSpent());
    goesOn = run.Take(dirreader::FoundEntry::FromWalk(second, platform::kAttrArchive));
  }
  EXPECT_FALSE(goesOn);
  EXPECT_EQ(run.OutOfResources(), second);
  EXPECT_TRUE(reader.Cancel());
  EXPECT_EQ(delivered, (Entries{{first, 0}}));
}

}  // namespace
