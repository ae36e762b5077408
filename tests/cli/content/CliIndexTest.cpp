// dateisuche-cli with the index of extracted text: its output is the same with and without it,
// on the first run and on a repeat that the index answers; --index-clear empties it; a damaged
// index is set aside with one line on standard error.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/RunProgram.h"
#include "tests/common/TestDir.h"

namespace {

using clitest::Result;
using clitest::RunProgram;

class CliIndex : public ::testing::Test {
 protected:
  // Saves the cache folder in use before the body points it at m_cache; CacheHome() returns a
  // reference to one static string, so the assignment changes the XDG_CACHE_HOME that every later
  // run in this process gets.
  CliIndex() : m_earlierCache(clitest::CacheHome()) {
    clitest::CacheHome() = m_cache.Root();
    const std::filesystem::path fixtures = EXTRACT_FIXTURES;
    m_dir.Folder("tree");
    for (const char* name : {"archive.7z", "brief.txt.gz", "nested.zip", "encrypted.zip", "random.docx",
                             "pdf/two-pages.pdf", "pdf/encrypted.pdf", "document.zip"})
      std::filesystem::copy_file(fixtures / name, m_dir.Path("tree") / std::filesystem::path(name).filename());
  }
  // Puts the earlier folder back before the members are destroyed, so later tests do not use
  // m_cache's removed folder.
  ~CliIndex() override { clitest::CacheHome() = m_earlierCache; }

  Result Run(std::vector<std::string> options) {
    options.push_back(m_dir.Path("tree"));
    return RunProgram(options);
  }
  // The index file as the program lays it out under its cache folder.
  std::string Store() const { return m_cache.Path("dateisuche/index.sqlite"); }
  // Counts the rows of the index's entries table; -1 when the file cannot be opened, the query
  // cannot be prepared or no row comes back.
  long long Entries() const {
    sqlite3* db = nullptr;
    long long n = -1;
    if (sqlite3_open_v2(Store().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* q = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT count(*) FROM entries", -1, &q, nullptr) == SQLITE_OK &&
          sqlite3_step(q) == SQLITE_ROW)
        n = sqlite3_column_int64(q, 0);
      sqlite3_finalize(q);
    }
    // Called whatever sqlite3_open_v2 returned, since SQLite may hand back a handle even when
    // opening fails.
    sqlite3_close(db);
    return n;
  }

  TestDir m_cache;
  TestDir m_dir;
  std::string m_earlierCache;
};

void ExpectSame(const Result& with, const Result& without, const char* what) {
  EXPECT_EQ(with.out, without.out) << what;
  EXPECT_EQ(with.err, without.err) << what;
  EXPECT_EQ(with.status, without.status) << what;
}

TEST_F(CliIndex, OutputIsTheSameWithAndWithoutTheIndexFirstAndOnARepeat) {
  const std::vector<std::vector<std::string>> optionSets = {
      {"-z", "-t", "Rechnung"},
      {"-z", "-t", "rechnung", "--json", "--unreadable"},
      {"-z", "-t", "Seite", "--where", "-C", "1"},
      {"-z", "--no-documents", "-t", "Rechnung", "--json"},
      {"-t", "zwei"},
  };
  // The reference results are taken first, with --no-index, so they come from runs before any
  // index exists.
  std::vector<Result> without;
  for (const auto& options : optionSets) {
    std::vector<std::string> no = options;
    no.push_back("--no-index");
    without.push_back(Run(no));
  }
  EXPECT_FALSE(std::filesystem::exists(Store())) << "--no-index opens no index";
  for (size_t i = 0; i < optionSets.size(); ++i) ExpectSame(Run(optionSets[i]), without[i], "first run");
  // The indexed first runs must have stored more than five entries, so the later runs have
  // something to answer from.
  EXPECT_GT(Entries(), 5);
  // The fixtures are now older than a second before the entries' readings: the index answers.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  // The first round after the pause reads answers from the index; the next round repeats it to
  // check that answering again changes nothing.
  for (size_t i = 0; i < optionSets.size(); ++i) ExpectSame(Run(optionSets[i]), without[i], "first with answers");
  for (size_t i = 0; i < optionSets.size(); ++i) ExpectSame(Run(optionSets[i]), without[i], "repeat");
}

TEST_F(CliIndex, IndexClearAloneEmptiesTheIndexOnly) {
  Run({"-z", "-t", "Rechnung"});
  ASSERT_TRUE(std::filesystem::exists(Store()));
  // No folder, only --index-clear: the program removes the index and prints nothing.
  const Result cleared = RunProgram({"--index-clear"});
  EXPECT_EQ(cleared.status, 0);
  EXPECT_EQ(cleared.out, "");
  EXPECT_EQ(cleared.err, "");
  EXPECT_FALSE(std::filesystem::exists(Store()));
  // With a folder: emptied, then searched as always.
  const Result searched = Run({"--index-clear", "-z", "-t", "Rechnung"});
  ExpectSame(searched, Run({"--no-index", "-z", "-t", "Rechnung"}), "after --index-clear");
}

TEST_F(CliIndex, ADamagedIndexIsSetAsideWithOneLineAndTheSearchStaysRight) {
  const Result without = Run({"--no-index", "-z", "-t", "Rechnung"});
  Run({"-z", "-t", "Rechnung"});
  // The WAL and shared-memory side files are removed so that only the overwritten main file is
  // left for the program to open.
  std::filesystem::remove(Store() + "-wal");
  std::filesystem::remove(Store() + "-shm");
  // 20000 copies of one byte: no valid SQLite header, so opening the index fails as damaged.
  std::ofstream(Store(), std::ios::binary | std::ios::trunc) << std::string(20000, '\x17');
  const Result with = Run({"-z", "-t", "Rechnung"});
  EXPECT_EQ(with.out, without.out);
  EXPECT_EQ(with.status, without.status);
  // The set-aside line comes first, followed by whatever the reference run wrote to standard
  // error, such as its counts.
  EXPECT_EQ(with.err, "dateisuche-cli: the index was damaged: set aside as '" + Store() +
                          ".set-aside', a new one is made\n" + without.err);
  // The third run uses the newly made index, so no line about damage is printed.
  ExpectSame(Run({"-z", "-t", "Rechnung"}), without, "after the index was made anew");
}

}  // namespace
