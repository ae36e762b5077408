// The store of extracted text: what goes in comes out stream for stream, only while the file is
// unchanged and not racily clean; damaged, foreign and newer stores are set aside; a store that
// cannot be written leaves the caller without an index, never with a wrong answer.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "search/index/StoredStreams.h"
#include "search/index/TextStore.h"
#include "tests/common/PrintPlace.h"
#include "tests/common/TestDir.h"

using namespace textindex;
using extract::StreamKind;

namespace {

// Store times are in nanoseconds; one second is 10^9 of them.
constexpr int64_t kSecond = 1000000000;
// A fixed instant in nanoseconds given to each Put as the moment its reading began, so the
// racy-clean checks below do not depend on the real clock.
constexpr int64_t kWritten = 1'800'000'000 * kSecond;  // when the readings "began"

// One stream as a sink sees it. Equality lets a replay be compared with the sample stream for
// stream.
struct Stream {
  StreamKind kind;
  extract::TextPlace place;
  std::string data;
  bool operator==(const Stream&) const = default;
};

// Begin opens a new entry and Data appends to the newest one, so Data is only valid after a Begin.
class CollectStreams : public extract::ContentSink {
 public:
  bool Begin(StreamKind kind, const extract::TextPlace& place) override {
    streams.push_back({kind, place, {}});
    return true;
  }
  bool Data(std::string_view piece) override {
    streams.back().data += piece;
    return true;
  }
  bool End() override { return true; }
  std::vector<Stream> streams;
};

// Records streams as a reading would hand them on, in small pieces.
std::string Record(const std::vector<Stream>& streams) {
  // The wrapped sink's copy is thrown away. Only the records kept by the RecordingSink matter, and
  // Complete must hold so that the sample fits within kMostEntryBytes.
  CollectStreams ignored;
  RecordingSink recording(ignored, TextStore::kMostEntryBytes);
  for (const Stream& s : streams) {
    recording.Begin(s.kind, s.place);
    // Pieces of five bytes: the 15-byte Bytes stream arrives as 5+5+5, and "Größe 12" (10 bytes in
    // UTF-8) as 5+5. The empty notes stream gets only Begin and End, with no Data call.
    for (size_t at = 0; at < s.data.size(); at += 5) recording.Data(std::string_view(s.data).substr(at, 5));
    recording.End();
  }
  EXPECT_TRUE(recording.Complete());
  return recording.Records();
}

// The sample covers a nested archive member with a page, a sheet with a non-ASCII name and a cell,
// slide notes, binary bytes and an empty text stream.
std::vector<Stream> Sample() {
  using extract::PlaceStep;
  const extract::TextPlace member{PlaceStep::Member("briefe.zip"), PlaceStep::Member("2026/mahnung.pdf"),
                                  PlaceStep::Page(3)};
  const extract::TextPlace sheet{PlaceStep::Sheet("Umsätze"), PlaceStep::Cell("B12")};
  const extract::TextPlace notes{PlaceStep::Slide(2), PlaceStep::Notes()};
  // The length 15 is needed because the literal starts with a NUL, which would otherwise end the
  // string at once: \0, \xff, " binary" (7), \n and "bytes" (5) make 15.
  return {{StreamKind::Bytes, member, std::string("\0\xff binary\nbytes", 15)},
          {StreamKind::Text, sheet, "Größe 12"},
          {StreamKind::Text, notes, ""}};
}

EntryKey Key() { return {42, 4711, Reading::ArchiveWithDocuments}; }
// mtime and ctime lie 100 s and 50 s before kWritten, far outside the racy window. Their
// nanosecond parts 17 and 3 make a one-nanosecond change visible.
EntryStamp Stamp() {
  EntryStamp s;
  s.size = 1234;
  s.mtimeNs = kWritten - 100 * kSecond + 17;
  s.ctimeNs = kWritten - 50 * kSecond + 3;
  s.recipe = 99;
  s.name = "briefe.zip";
  return s;
}

StoreOptions Options() {
  StoreOptions o;
  // The store's clock is pinned 10 s after kWritten, so every run sees the same "now".
  o.clock = [] { return kWritten + 10 * kSecond; };
  return o;
}

// When the caller does not ask for the notice, any notice fails the test: such openings must be
// quiet.
std::shared_ptr<TextStore> OpenIn(const std::string& folder, std::string* noticeOut = nullptr) {
  std::string notice;
  auto store = TextStore::Open(folder, Options(), notice);
  if (noticeOut) *noticeOut = notice;
  else EXPECT_EQ(notice, "");
  return store;
}

std::string StorePath(const TestDir& dir) { return dir.Path("cache/dateisuche/") + TextStore::kFileName; }

}  // namespace

// Put stores a Damaged outcome so the test can show that a non-Read outcome survives closing and
// reopening.
TEST(TextStore, KeepsEveryStreamAndPlaceAndTheOutcomeAcrossOpenings) {
  TestDir dir;
  const std::string folder = dir.Path("cache/dateisuche");
  {
    auto store = OpenIn(folder);
    ASSERT_TRUE(store);
    store->Put(Key(), Stamp(), {extract::ReadOutcome::Damaged, kWritten, Record(Sample())});
  }
  // The folder must be 0700 and the store file 0600, open to the owner alone.
  struct stat st {};
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(stat(StorePath(dir).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // A fresh store on the same folder: the first store was destroyed at the end of the scope above,
  // so the entry must come from the file.
  auto store = OpenIn(folder);
  ASSERT_TRUE(store);
  std::optional<StoredReading> found = store->Find(Key(), Stamp());
  ASSERT_TRUE(found);
  EXPECT_EQ(found->outcome, extract::ReadOutcome::Damaged);
  CollectStreams replayed;
  // Replay must run to its end and hand back the same kinds, places and bytes as the sample.
  EXPECT_EQ(Replay(found->records, replayed), ReplayEnd::Ended);
  EXPECT_EQ(replayed.streams, Sample());
}

TEST(TextStore, AnEntryHoldsOnlyForTheSameFileUnchangedAndNotRacilyClean) {
  TestDir dir;
  auto store = OpenIn(dir.Path("cache/dateisuche"));
  ASSERT_TRUE(store);
  store->Put(Key(), Stamp(), {extract::ReadOutcome::Read, kWritten, Record(Sample())});
  store->Flush();
  // This baseline hit shows that each miss below is caused by the one changed field alone.
  ASSERT_TRUE(store->Find(Key(), Stamp()));

  struct Case {
    const char* what;
    std::function<void(EntryKey&, EntryStamp&)> change;
  } cases[] = {
      {"another inode (deleted and made anew)", [](EntryKey& k, EntryStamp&) { ++k.inode; }},
      {"another device", [](EntryKey& k, EntryStamp&) { ++k.device; }},
      {"another reading", [](EntryKey& k, EntryStamp&) { k.reading = Reading::ArchiveBytesOnly; }},
      {"size", [](EntryKey&, EntryStamp& s) { ++s.size; }},
      {"mtime by a nanosecond", [](EntryKey&, EntryStamp& s) { ++s.mtimeNs; }},
      {"ctime by a nanosecond", [](EntryKey&, EntryStamp& s) { --s.ctimeNs; }},
      {"extractor recipe", [](EntryKey&, EntryStamp& s) { ++s.recipe; }},
      {"name", [](EntryKey&, EntryStamp& s) { s.name = "other.zip"; }},
  };
  // Each case changes exactly one field of the key or stamp, and any such difference must miss.
  for (const Case& c : cases) {
    EntryKey key = Key();
    EntryStamp stamp = Stamp();
    c.change(key, stamp);
    EXPECT_FALSE(store->Find(key, stamp)) << c.what;
  }

  // Racily clean: a file whose times fall in the second the reading began (or the one before, for
  // file systems with whole seconds) may have been changed after it without its times showing it.
  for (int64_t before : {int64_t{0}, kSecond / 2, kSecond, kSecond + kSecond / 2, 2 * kSecond}) {
    // Only the ctime is moved into the window. With before = 0, 0.5 s or 1 s the entry is refused;
    // with 1.5 s or 2 s it is found, since the rule is before > kSecond.
    EntryStamp stamp = Stamp();
    stamp.ctimeNs = kWritten - before;
    // before + 1 gives each iteration its own key, so entries from earlier iterations cannot
    // answer.
    const EntryKey key{7, static_cast<uint64_t>(before) + 1, Reading::Document};
    store->Put(key, stamp, {extract::ReadOutcome::Read, kWritten, Record(Sample())});
    store->Flush();
    EXPECT_EQ(store->Find(key, stamp).has_value(), before > kSecond) << before << " ns before";
    // The same rule is checked for mtime alone: ctime is put back and the same key is overwritten
    // by a new Put.
    stamp.ctimeNs = Stamp().ctimeNs;
    stamp.mtimeNs = kWritten - before;
    store->Put(key, stamp, {extract::ReadOutcome::Read, kWritten, Record(Sample())});
    store->Flush();
    EXPECT_EQ(store->Find(key, stamp).has_value(), before > kSecond) << "mtime " << before << " ns before";
  }
}

// A store that is not ours, or not whole, or of a newer version, is set aside with one notice, and
// the new one works.
TEST(TextStore, DamagedForeignAndNewerStoresAreSetAsideAndMadeAnew) {
  // Each case spoils the closed store file and names a word its notice must contain.
  struct Case {
    const char* what;
    std::function<void(const std::string&)> spoil;
    const char* notice;
  } cases[] = {
      {"garbage",
       [](const std::string& path) { std::ofstream(path, std::ios::binary) << std::string(8192, 'x'); },
       "damaged"},
      {"a truncated database",
       [](const std::string& path) { truncate(path.c_str(), 1000); }, "damaged"},
      {"a foreign database",
       [](const std::string& path) {
         sqlite3* db = nullptr;
         sqlite3_open(path.c_str(), &db);
         // Dropping meta and adding an unrelated table leaves a valid SQLite file that is not a
         // store. journal_mode=DELETE leaves no side files behind.
         sqlite3_exec(db, "PRAGMA journal_mode=DELETE; DROP TABLE meta; CREATE TABLE t(x)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       },
       "damaged"},
      {"a newer version",
       [](const std::string& path) {
         sqlite3* db = nullptr;
         sqlite3_open(path.c_str(), &db);
         // Only the stored version is raised, so the file is whole but is reported as "another
         // version".
         sqlite3_exec(db, "UPDATE meta SET value = '99' WHERE key = 'version'", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       },
       "another version"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestDir dir;
    const std::string folder = dir.Path("cache/dateisuche");
    {
      auto store = OpenIn(folder);
      ASSERT_TRUE(store);
      // Fifty entries give the file real content to spoil and a key {1, 3} to look for afterwards.
      for (uint64_t i = 0; i < 50; ++i)
        store->Put({1, i, Reading::Document}, Stamp(), {extract::ReadOutcome::Read, kWritten, Record(Sample())});
    }
    // The spoiling happens after the scope has closed the store.
    c.spoil(StorePath(dir));
    std::string notice;
    auto store = OpenIn(folder, &notice);
    ASSERT_TRUE(store);
    EXPECT_NE(notice.find(c.notice), std::string::npos) << notice;
    // The old file is kept under the set-aside suffix, not deleted.
    EXPECT_TRUE(std::filesystem::exists(StorePath(dir) + TextStore::kSetAsideSuffix));
    // The new store starts empty: nothing from the spoiled file is read.
    EXPECT_FALSE(store->Find({1, 3, Reading::Document}, Stamp()));
    store->Put(Key(), Stamp(), {extract::ReadOutcome::Read, kWritten, Record(Sample())});
    store->Flush();
    EXPECT_TRUE(store->Find(Key(), Stamp()));
    store.reset();
    // Made anew once: the next opening says nothing.
    EXPECT_TRUE(OpenIn(folder));
  }
}

// A body damaged on the disk never reaches a sink: its checksum fails, the run goes on without the
// store and the store is set aside when it is closed.
TEST(TextStore, ADamagedEntryIsNotReplayedAndTheStoreIsSetAside) {
  TestDir dir;
  const std::string folder = dir.Path("cache/dateisuche");
  {
    auto store = OpenIn(folder);
    store->Put(Key(), Stamp(), {extract::ReadOutcome::Read, kWritten, Record(Sample())});
  }
  {
    sqlite3* db = nullptr;
    sqlite3_open(StorePath(dir).c_str(), &db);
    // One byte in the middle of the compressed body.
    sqlite3_exec(db,
                 "UPDATE entries SET body = substr(body, 1, length(body) / 2) || "
                 "char((unicode(substr(body, length(body) / 2 + 1, 1)) + 1) % 128) || substr(body, length(body) / 2 + 2)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  auto store = OpenIn(folder);
  ASSERT_TRUE(store);
  // The miss is reported as a notice, not as a failed Open.
  EXPECT_FALSE(store->Find(Key(), Stamp()));
  const std::vector<std::string> notices = store->TakeNotices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("damaged"), std::string::npos);
  // Setting aside happens when the store is closed, which is why existence is checked only after
  // reset.
  store.reset();
  EXPECT_TRUE(std::filesystem::exists(StorePath(dir) + TextStore::kSetAsideSuffix));
}

TEST(TextStore, AFolderThatCannotBeWrittenLeavesNoStoreAndSaysWhy) {
  TestDir dir;
  std::string notice;
  // A file where the folder would be (as root, who writes into read-only folders, sees it too).
  dir.File("blocked", "x");
  EXPECT_FALSE(TextStore::Open(dir.Path("blocked/dateisuche"), Options(), notice));
  EXPECT_NE(notice.find("cannot be used"), std::string::npos) << notice;
  // Root can write into a folder of mode 0500, so the second check would not hold for root.
  if (geteuid() == 0) return;
  dir.Folder("cache");
  dir.SetMode("cache", 0500);
  EXPECT_FALSE(TextStore::Open(dir.Path("cache/dateisuche"), Options(), notice));
  EXPECT_NE(notice.find("cannot be used"), std::string::npos) << notice;
  // Gives the owner write permission on cache again.
  dir.SetMode("cache", 0700);
}

// Two stores on one file (as two programs have them) and several threads on each write at once;
// every entry is there afterwards, whole.
TEST(TextStore, TwoWritersAtOnceLoseNothingAndDamageNothing) {
  TestDir dir;
  const std::string folder = dir.Path("cache/dateisuche");
  auto first = OpenIn(folder);
  auto second = OpenIn(folder);
  ASSERT_TRUE(first && second);
  const std::string records = Record(Sample());
  std::vector<std::thread> writers;
  for (unsigned t = 0; t < 4; ++t) {
    writers.emplace_back([&, t] {
      // Threads 0 and 2 write through the first store and threads 1 and 3 through the second. Keys
      // {t, i} never collide between threads.
      TextStore& store = t % 2 ? *second : *first;
      for (uint64_t i = 0; i < 300; ++i) {
        store.Put({t, i, Reading::Document}, Stamp(), {extract::ReadOutcome::Read, kWritten, records});
        if (i % 50 == 0) store.Flush();
        // t ^ 1 pairs threads 0↔1 and 2↔3, so each thread reads keys that the other store is
        // writing at that moment.
        store.Find({t ^ 1, i, Reading::Document}, Stamp());
      }
      store.Flush();
    });
  }
  for (auto& w : writers) w.join();
  EXPECT_TRUE(first->TakeNotices().empty());
  EXPECT_TRUE(second->TakeNotices().empty());
  // Both stores are closed before the reopening that checks the result.
  first.reset();
  second.reset();
  auto store = OpenIn(folder);
  for (unsigned t = 0; t < 4; ++t)
    for (uint64_t i = 0; i < 300; i += 7) {
      std::optional<StoredReading> found = store->Find({t, i, Reading::Document}, Stamp());
      ASSERT_TRUE(found) << t << " " << i;
      EXPECT_EQ(found->records, records);
    }
}

TEST(TextStore, TheLeastRecentlyUsedGoBeyondTheLimit) {
  TestDir dir;
  StoreOptions options = Options();
  options.mostBytes = 256 * 1024;
  std::string notice;
  auto store = TextStore::Open(dir.Path("cache/dateisuche"), options, notice);
  ASSERT_TRUE(store);
  // Text that does not compress: 20 KiB per entry.
  std::string noise;
  // A fixed-seed xorshift makes the same 20,000 bytes on every run, and compression cannot shrink
  // them.
  uint64_t x = 88172645463325252ull;
  for (int i = 0; i < 20000; ++i) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    noise += static_cast<char>(x);
  }
  const std::string records = Record({{StreamKind::Text, {}, noise}});
  // 100 entries of about 20 KB each is roughly eight times the 256 KiB limit. Flushing after each
  // Put makes their order of use the order of writing.
  for (uint64_t i = 0; i < 100; ++i) {
    store->Put({1, i, Reading::Document}, Stamp(), {extract::ReadOutcome::Read, kWritten, records});
    store->Flush();
  }
  EXPECT_TRUE(store->Find({1, 99, Reading::Document}, Stamp())) << "the newest stays";
  EXPECT_FALSE(store->Find({1, 0, Reading::Document}, Stamp())) << "the oldest went";
  store.reset();
  struct stat st {};
  ASSERT_EQ(stat(StorePath(dir).c_str(), &st), 0);
  // The file is allowed up to twice the limit, leaving room for the database's own overhead.
  EXPECT_LT(st.st_size, 2 * 256 * 1024);
}

TEST(TextStore, ClearingRemovesTheStore) {
  TestDir dir;
  const std::string folder = dir.Path("cache/dateisuche");
  // The store made by OpenIn is destroyed at the end of the statement, so the entry is closed into
  // the file before ClearStore runs.
  OpenIn(folder)->Put(Key(), Stamp(), {extract::ReadOutcome::Read, kWritten, Record(Sample())});
  std::string error;
  EXPECT_TRUE(ClearStore(folder, error)) << error;
  EXPECT_FALSE(std::filesystem::exists(StorePath(dir)));
  // Reopening after clearing gives an empty store rather than a failed one.
  EXPECT_FALSE(OpenIn(folder)->Find(Key(), Stamp()));
}
