// The window's text search with the content test on several threads: the rows and their order are
// those of one thread, the row limit cuts the same rows, Stop, New search and closing end a run
// whose workers are deep in large files, and a run leaves no thread and no descriptor behind.
#include <gtest/gtest.h>

#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "dirreader/CBApiDir.h"
#include "tests/search/window/WindowFixture.h"

namespace {

size_t CountEntries(const char* folder) {
  size_t n = 0;
  for (std::filesystem::directory_iterator it(folder), end; it != end; ++it) ++n;
  return n;
}

size_t OpenDescriptors() { return CountEntries("/proc/self/fd"); }
size_t Threads() { return CountEntries("/proc/self/task"); }

// The threads of this process once those that have just been joined are gone: the kernel drops a
// joined thread's entry a moment after the join returns.
size_t ThreadsSettledTo(size_t expected) {
  size_t n = Threads();
  for (int i = 0; i < 500 && n > expected; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    n = Threads();
  }
  return n;
}

// Qt's GUI code hands work to Qt's global thread pool, whose threads (named "Thread (pooled)")
// each have an event descriptor of their own: the pool starts one when its tasks overlap and
// lets one end after 30 s without work, whatever the run does. For one scope it holds all the
// threads it may have, for good, so that they count the same before and after each run.
class QtPoolHeldFull {
 public:
  QtPoolHeldFull() : m_pool(QThreadPool::globalInstance()), m_expiry(m_pool->expiryTimeout()) {
    m_pool->setExpiryTimeout(-1);
    const int most = m_pool->maxThreadCount();
    // Shared with the tasks: a task that starts after the wait gave up still finds them.
    auto started = std::make_shared<QSemaphore>(), release = std::make_shared<QSemaphore>();
    for (int i = 0; i < most; ++i)
      m_pool->start([started, release] {
        started->release();
        release->acquire();
      });
    // All at once, each on a thread of its own; bounded, should Qt's own tasks hold threads long.
    m_full = started->tryAcquire(most, 10000);
    release->release(most);
    // Not waitForDone: that would end the pool's threads.
    for (int i = 0; i < 1000 && m_pool->activeThreadCount() > 0; ++i) QThread::msleep(10);
  }
  ~QtPoolHeldFull() { m_pool->setExpiryTimeout(m_expiry); }
  QtPoolHeldFull(const QtPoolHeldFull&) = delete;
  QtPoolHeldFull& operator=(const QtPoolHeldFull&) = delete;

  bool Full() const { return m_full; }

 private:
  QThreadPool* m_pool;
  int m_expiry;
  bool m_full = false;
};

std::set<std::string> AsSet(const std::vector<std::string>& rows) {
  return {rows.begin(), rows.end()};
}

class ContentThreadsTest : public WindowFixture {
 protected:
  // Runs a search in "normaler Text" with the given number of threads; returns the rows in list
  // order.
  std::vector<std::string> RunWith(unsigned threads, const std::string& pattern,
                                   const std::string& folder, const std::string& text,
                                   bool caseSensitive = false) {
    F_SONDRL& w = Window();
    w.SetContentThreads(threads);
    w.optA(0)->setChecked(true);
    w.chkBin()->setChecked(caseSensitive);
    Search(pattern, folder, text);
    return Rows();
  }

  // Hits in several folders and levels among files of every size: empty, a few bytes, a word
  // across a 64 KiB boundary, sparse files of some MiB with the word at their end or nowhere.
  // Within each folder the kinds come in another order, so that small answers overtake large ones.
  struct MixedTree {
    std::string root;
    std::set<std::string> exact;    // hold "Rechnung"
    std::set<std::string> anyCase;  // hold it in any case
    std::set<std::string> all;      // every file and folder below root
  };
  MixedTree MakeMixedTree() {
    MixedTree t;
    t.root = m_tree.Folder("mixed");
    const char* folders[] = {"", "a", "a/b", "a/b/c", "d", "e/f"};
    for (int f = 0; f < 6; ++f) {
      const std::string folder = std::string("mixed/") + folders[f] + (f > 0 ? "/" : "");
      for (int i = 0; i < 10; ++i) {
        const std::string rel = folder + "n" + std::to_string(i) + (i % 2 ? ".dat" : ".txt");
        const std::string path = m_tree.Path(rel);
        bool exact = false, anyCase = false;
        switch ((f * 3 + i) % 7) {
          case 0:
            m_tree.File(rel, "Die Rechnung liegt bei");
            exact = anyCase = true;
            break;
          case 1:
            m_tree.File(rel, "DIE RECHNUNG");
            anyCase = true;
            break;
          case 2:
            m_tree.File(rel, "Rechnun g");
            break;
          case 3:
            m_tree.File(rel);
            break;
          case 4: {
            const long long size = (1 + (f + i) % 3) << 20;
            m_tree.SparseFile(rel, size);
            m_tree.WriteAt(rel, size - 20, "Rechnung");
            exact = anyCase = true;
            break;
          }
          case 5:
            m_tree.SparseFile(rel, 2 << 20);
            break;
          case 6:
            m_tree.File(rel, std::string(65532, 'x') + "rechnung" + std::string(100, 'y'));
            anyCase = true;
            break;
        }
        t.all.insert(path);
        if (exact) t.exact.insert(path);
        if (anyCase) t.anyCase.insert(path);
      }
    }
    for (const char* folder : {"a", "a/b", "a/b/c", "d", "e", "e/f"})
      t.all.insert(m_tree.Path(std::string("mixed/") + folder));  // a folder's row has no "/"
    return t;
  }

  // Small hits in the start folder, which a pattern other than "*.*" lists before the subfolder
  // "big" with its sparse files of 8 GiB, the word at each one's end: no run lasts long enough to
  // read one of them to its end.
  struct LargeTree {
    std::string root;
    std::set<std::string> small;
    std::vector<std::string> large;
  };
  LargeTree MakeLargeTree() {
    LargeTree t;
    t.root = m_tree.Folder("large");
    for (int i = 0; i < 5; ++i)
      t.small.insert(m_tree.File("large/s" + std::to_string(i) + ".dat", "Rechnung"));
    const long long size = 8LL << 30;
    for (int i = 0; i < 6; ++i) {
      const std::string rel = "large/big/b" + std::to_string(i) + ".dat";
      t.large.push_back(m_tree.SparseFile(rel, size));
      m_tree.WriteAt(rel, size - 10, "Rechnung");
    }
    return t;
  }
  static bool AnyOpenHere(const std::vector<std::string>& paths) {
    for (const std::string& p : paths)
      if (IsOpenHere(p)) return true;
    return false;
  }

  TestDir m_tree;
};

TEST_F(ContentThreadsTest, AnyNumberOfThreadsGivesTheRowsOfOneThreadInTheSameOrder) {
  const MixedTree tree = MakeMixedTree();
  const struct {
    const char* pattern;
    const char* text;
    bool caseSensitive;
    const std::set<std::string>* expected;
  } cases[] = {
      {"*.*", "rechnung", false, &tree.anyCase},
      {"*.*", "Rechnung", true, &tree.exact},
      {"*.txt;*.dat", "RECHNUNG", false, &tree.anyCase},
      {"*.*", "", false, &tree.all},  // names only: no content test
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " '" + c.text + "'" + (c.caseSensitive ? " exact" : ""));
    const std::vector<std::string> one = RunWith(1, c.pattern, tree.root, c.text, c.caseSensitive);
    ASSERT_EQ(AsSet(one), *c.expected);
    ASSERT_EQ(one.size(), c.expected->size()) << "no row twice";
    for (unsigned threads : {2u, 8u}) {
      SCOPED_TRACE(std::to_string(threads) + " threads");
      EXPECT_EQ(RunWith(threads, c.pattern, tree.root, c.text, c.caseSensitive), one);
      EXPECT_EQ(Status(), std::to_string(one.size()) + " Dateien gefunden");
    }
  }
}

// Workers answer far ahead of the rows: the limit still cuts the list at the 1499th row of the
// walk, and the answers already known behind it are never shown.
TEST_F(ContentThreadsTest, RowLimitKeepsTheFirst1499RowsOfTheWalkWithOneMessage) {
  const std::string root = m_tree.Folder("many");
  for (int d = 0; d < 4; ++d)
    for (int i = 0; i < 500; ++i)
      m_tree.File("many/d" + std::to_string(d) + "/f" + std::to_string(i) + ".dat",
                  i % 5 == 0 ? "leer" : "ein Treffer");  // 1600 hits
  std::vector<std::string> one;
  for (unsigned threads : {1u, 2u, 8u}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    MessageRecorder messages;
    const std::vector<std::string> rows = RunWith(threads, "*.dat", root, "treffer");
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].first, "Suche");
    EXPECT_EQ(messages.Messages()[0].second, "Maximale Anzahl Dateien überschritten !");
    ASSERT_EQ(rows.size(), 1499u);
    EXPECT_EQ(Status(), "1499 Dateien gefunden");
    if (threads == 1) {
      one = rows;
      for (const std::string& row : rows) {
        const std::string name = std::filesystem::path(row).filename().string();
        ASSERT_NE(std::stoi(name.substr(1)) % 5, 0) << row << " holds no hit";
      }
    } else {
      EXPECT_EQ(rows, one);
    }
  }
}

// Stop, New search and closing end a run while the workers read large files: the rows found before
// them stay, none comes after, and the window is ready for the next run. Without the workers
// giving up their files the run would read 48 GiB.
TEST_F(ContentThreadsTest, StopNewSearchAndCloseEndARunOverManyLargeFiles) {
  const LargeTree tree = MakeLargeTree();
  for (unsigned threads : {2u, 8u}) {
    for (const RunEnding& c : RunEndings()) {
      SCOPED_TRACE(std::string(c.action) + ", " + std::to_string(threads) + " threads");
      F_SONDRL& w = Reopen();
      w.SetContentThreads(threads);
      size_t rowsAtAction = 0;
      bool acted = false;
      DuringWalk(
          [&] {
            c.act(w);
            acted = true;
            rowsAtAction = Rows().size();
          },
          [&] { return Rows().size() >= tree.small.size() && AnyOpenHere(tree.large); });
      Search("*.dat", tree.root, "rechnung");
      Settle();
      ASSERT_TRUE(acted) << "the action came while large files were read";
      EXPECT_EQ(AsSet(Rows()), tree.small);
      EXPECT_EQ(Rows().size(), rowsAtAction) << "no row after the action";
      EXPECT_FALSE(w.Running());
      EXPECT_TRUE(w.AD().Cancel());
      EXPECT_TRUE(w.cmdStart()->isEnabled());
      EXPECT_FALSE(w.cmdStop()->isEnabled());
      EXPECT_EQ(w.isVisible(), !c.closes);
      EXPECT_TRUE(w.SearchBytes().empty()) << "the run's checks are gone";
    }
  }
}

// The pool lives for one run: afterwards this process has the threads and descriptors it had
// before, whether the run went to its end or was stopped while workers held files open. A search
// for names only starts no thread at all.
TEST_F(ContentThreadsTest, ARunLeavesNoThreadAndNoDescriptorBehind) {
  const MixedTree mixed = MakeMixedTree();
  const LargeTree large = MakeLargeTree();
  F_SONDRL& w = Window();
  RunWith(8, "*.*", mixed.root, "rechnung");  // whatever the window starts once for good
  const QtPoolHeldFull qtPool;
  ASSERT_TRUE(qtPool.Full());
  const struct {
    const char* what;
    const std::string* root;
    const char* pattern;
    const char* text;
    bool stop;
    size_t workers;
  } cases[] = {
      {"to its end", &mixed.root, "*.*", "rechnung", false, 8},
      {"stopped in large files", &large.root, "*.dat", "rechnung", true, 8},
      {"names only", &mixed.root, "*.*", "", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Settle();
    const size_t fdsBefore = OpenDescriptors();
    const size_t threadsBefore = Threads();
    size_t threadsDuring = 0;
    DuringWalk(
        [&] {
          threadsDuring = Threads();
          if (c.stop) QTest::mouseClick(w.cmdStop(), Qt::LeftButton);
        },
        [&] { return !c.stop || AnyOpenHere(large.large); });
    RunWith(8, c.pattern, *c.root, c.text);
    Settle();
    if (c.workers) EXPECT_GE(threadsDuring, threadsBefore + c.workers) << "the run had its workers";
    else EXPECT_EQ(threadsDuring, threadsBefore) << "no pool";
    EXPECT_EQ(ThreadsSettledTo(threadsBefore), threadsBefore);
    EXPECT_EQ(OpenDescriptors(), fdsBefore);
  }
}

}  // namespace
