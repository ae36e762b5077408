// Searches with the index answer exactly as without it: an unchanged document is searched from the
// store without its reader, anything changed is read again, and a change fuzzer compares rows and
// places of runs with and without the index.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <thread>
#include <tuple>

#include "dirreader/CBApiDir.h"
#include "search/engine/ContentCheckRun.h"
#include "search/index/TextStore.h"
#include "search/places/PlaceFinder.h"
#include "tests/common/PrintPlace.h"
#include "tests/common/CollectPlaces.h"
#include "tests/common/TestDir.h"
#include "tests/common/YieldHookGuard.h"

namespace {

using extract::ReadOutcome;
using extract::StreamKind;

// Stands in for the helper: a file "%PDF-1.4 TEXT" holds TEXT on page 1 and page 2 (streamed in
// pieces of three bytes); a TEXT starting with "!" times out. Counts its readings.
class FakeReader : public extract::DocumentReader {
 public:
  explicit FakeReader(std::atomic<int>& reads) : m_reads(reads) {}
  ReadOutcome ReadDocument(int fd, extract::Format, const extract::TextPlace& place, extract::ContentSink& sink) override {
    ++m_reads;
    std::string text(4096, '\0');
    const ssize_t n = pread(fd, text.data(), text.size(), 0);
    text.resize(n > 9 ? static_cast<size_t>(n) : 9);
    text.erase(0, 9);
    for (uint32_t page : {1u, 2u}) {
      const extract::TextPlace at = place.Then(extract::PlaceStep::Page(page));
      if (!sink.Begin(StreamKind::Text, at)) return ReadOutcome::Read;
      for (size_t i = 0; i < text.size(); i += 3)
        if (!sink.Data(std::string_view(text).substr(i, 3))) return ReadOutcome::Read;
      if (!sink.End()) return ReadOutcome::Read;
    }
    return !text.empty() && text[0] == '!' ? ReadOutcome::Overrun : ReadOutcome::Read;
  }

 private:
  std::atomic<int>& m_reads;
};

DocumentReaderFactory Readers(std::atomic<int>& reads) {
  return [&reads](const std::atomic<bool>*) { return std::make_unique<FakeReader>(reads); };
}

class Collect : public dirreader::EntrySink {
 public:
  bool Take(dirreader::FoundEntry&& entry) override {
    entries.push_back(std::move(entry));
    return true;
  }
  std::vector<dirreader::FoundEntry> entries;
};

SearchCriteria Criteria(const std::string& text) {
  SearchCriteria c = SearchCriteria::FromUtf8Input(text, TextMode::Normal, false);
  c.content.documents = true;
  c.content.archives = true;
  return c;
}

using PlaceRow = std::tuple<std::string, std::vector<std::string>, uint32_t, std::optional<uint64_t>, std::string>;

struct Answer {
  std::vector<std::string> rows;
  std::vector<PlaceRow> places;
  bool operator==(const Answer&) const = default;
};

void PrintTo(const Answer& a, std::ostream* os) {
  for (const std::string& row : a.rows) *os << "\n  row " << row;
  for (const PlaceRow& p : a.places) {
    *os << "\n  place " << std::get<0>(p);
    for (const std::string& m : std::get<1>(p)) *os << " > " << m;
    *os << " page " << std::get<2>(p) << " line " << std::get<3>(p).value_or(0) << ": " << std::get<4>(p);
  }
}

// One run over the tree (rows), then the places of every row, as the command line finds them.
Answer Search(const TestDir& dir, const SearchCriteria& criteria, unsigned workers, std::atomic<int>& reads,
              std::shared_ptr<textindex::TextStore> store) {
  YieldHookGuard guard;
  Answer answer;
  Collect output;
  {
    dirreader::CBApiDir reader;
    reader.SetReadType(0);
    reader.SetContentType(2);
    reader.SetIncludeSubDirs(true);
    reader.SetPath(dir.Path("tree"));
    reader.SetPattern("*.*");
    ContentCheckRun run(reader, criteria, CheckThreads{workers, workers}, output, {}, Readers(reads), {}, store);
    reader.ReadContens();
    run.Finish();
  }
  FakeReader documents(reads);
  places::PlaceFinder finder(PrepareSearch(criteria.forms), TextMode::Normal, {},
                             PrepareExtraction(criteria, Readers(reads), store));
  finder.SetDocumentReader(&documents);
  for (const dirreader::FoundEntry& entry : output.entries) {
    answer.rows.push_back(entry.path);
    CollectPlaces places;
    finder.Find(entry, places);
    for (const places::Place& p : places.places)
      answer.places.emplace_back(entry.path, extract::MembersOf(p.where), p.where.Number(extract::PlaceKind::Page),
                                 p.line, p.text);
  }
  return answer;
}

constexpr int64_t kSecond = 1000000000;

std::shared_ptr<textindex::TextStore> OpenStore(const TestDir& dir, int64_t shift = 0) {
  textindex::StoreOptions options;
  if (shift != 0)
    options.clock = [shift] {
      return std::chrono::duration_cast<std::chrono::nanoseconds>(
                 std::chrono::system_clock::now().time_since_epoch()).count() + shift;
    };
  std::string notice;
  auto store = textindex::TextStore::Open(dir.Path("cache/dateisuche"), options, notice);
  EXPECT_EQ(notice, "");
  return store;
}

void CopyFixture(const TestDir& dir, const std::string& fixture, const std::string& rel) {
  std::filesystem::copy_file(std::string(EXTRACT_FIXTURES) + "/" + fixture, dir.Path(rel),
                             std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

// The store's clock runs ten seconds ahead here, so that files made a moment ago are not racily
// clean; every change below changes the file's size or times.
TEST(IndexedSearch, AnUnchangedDocumentIsAnsweredFromTheStoreAndAChangedOneIsReadAgain) {
  TestDir dir;
  dir.File("tree/rechnung.pdf", "%PDF-1.4 die Rechnung kommt");
  dir.File("tree/brief.pdf", "%PDF-1.4 ein Brief");
  dir.File("tree/zeit.pdf", "%PDF-1.4 !Rechnung, zu spät gelesen");
  dir.File("tree/notiz.txt", "keine Rechnung");
  CopyFixture(dir, "brief.txt.gz", "tree/brief.txt.gz");
  CopyFixture(dir, "archive.zip", "tree/archive.zip");
  const SearchCriteria criteria = Criteria("rechnung");
  std::atomic<int> reads{0};
  auto store = OpenStore(dir, 10 * kSecond);
  ASSERT_TRUE(store);
  for (unsigned workers : {0u, 3u}) {
    SCOPED_TRACE(testing::Message() << workers << " workers");
    reads = 0;
    const Answer without = Search(dir, criteria, workers, reads, nullptr);
    const int readsWithout = reads.exchange(0);
    EXPECT_EQ(Search(dir, criteria, workers, reads, store), without);
    store->Flush();
    reads = 0;
    EXPECT_EQ(Search(dir, criteria, workers, reads, store), without);
    EXPECT_EQ(reads, 1) << "only the document that timed out is read again";
    EXPECT_GE(readsWithout, 3);
  }

  struct Change {
    const char* what;
    std::function<void()> apply;
  } changes[] = {
      {"new text of another size", [&] { dir.File("tree/brief.pdf", "%PDF-1.4 eine Rechnung als Brief"); }},
      {"same size, times set back", [&] {
         dir.File("tree/brief.pdf", "%PDF-1.4 ein RECHNUNG");
         dir.SetTime("tree/brief.pdf", 1'000'000'000);
       }},
      {"deleted and made anew", [&] {
         std::filesystem::remove(dir.Path("tree/rechnung.pdf"));
         dir.File("tree/x.txt", "takes the inode, perhaps");
         dir.File("tree/rechnung.pdf", "%PDF-1.4 die Mahnung kommt");
       }},
      {"a gz replaced by another with the old times", [&] {
         struct stat st {};
         stat(dir.Path("tree/brief.txt.gz").c_str(), &st);
         CopyFixture(dir, "archive.tar.gz", "tree/brief.txt.gz");
         const timespec times[2] = {st.st_atim, st.st_mtim};
         utimensat(AT_FDCWD, dir.Path("tree/brief.txt.gz").c_str(), times, 0);
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.apply();
    reads = 0;
    const Answer without = Search(dir, criteria, 2, reads, nullptr);
    reads = 0;
    EXPECT_EQ(Search(dir, criteria, 2, reads, store), without);
    store->Flush();
  }
}

// Not one sink of a run sees a damaged store: the search reads the files and is right.
TEST(IndexedSearch, ADamagedStoreFileLeavesTheSearchRight) {
  TestDir dir;
  dir.File("tree/rechnung.pdf", "%PDF-1.4 die Rechnung kommt");
  dir.File("tree/brief.pdf", "%PDF-1.4 ein Brief");
  const SearchCriteria criteria = Criteria("rechnung");
  std::atomic<int> reads{0};
  const Answer without = Search(dir, criteria, 2, reads, nullptr);
  Search(dir, criteria, 2, reads, OpenStore(dir, 10 * kSecond));
  // Every page of the database overwritten past its header.
  const std::string path = dir.Path("cache/dateisuche/index.sqlite");
  std::filesystem::resize_file(path, 4096);
  {
    std::ofstream spoil(path, std::ios::binary | std::ios::app);
    spoil << std::string(3 * 4096, '\x5a');
  }
  textindex::StoreOptions options;
  std::string notice;
  auto store = textindex::TextStore::Open(dir.Path("cache/dateisuche"), options, notice);
  const Answer with = Search(dir, criteria, 2, reads, store);
  EXPECT_EQ(with, without);
}

// Random edits, same-size rewrites within a second, truncation, renames, deletions, times set
// into the past and archives swapped, each round compared row for row and place for place with a
// run without the index. DATEISUCHE_INDEX_FUZZ_ROUNDS makes a longer run.
TEST(IndexedSearch, ChangeFuzzerFindsNoDifferenceWithoutTheIndex) {
  const char* wanted = std::getenv("DATEISUCHE_INDEX_FUZZ_ROUNDS");
  const int rounds = wanted ? std::atoi(wanted) : 30;
  std::mt19937 random(wanted ? static_cast<unsigned>(time(nullptr)) : 2026u);
  TestDir dir;
  const std::vector<std::string> words = {"Rechnung", "Mahnung", "Brief", "rechnung nr", "größe"};
  const std::vector<std::string> fixtures = {"brief.txt.gz", "archive.zip", "archive.tar.gz", "brief.txt.xz",
                                             "document.zip"};
  auto pick = [&](const auto& list) { return list[random() % list.size()]; };
  auto text = [&] {
    std::string t;
    for (int i = 0, n = 1 + static_cast<int>(random() % 4); i < n; ++i) t += pick(words) + " und ";
    return t;
  };
  auto name = [&](int i) { return "tree/" + std::string(i % 3 == 0 ? "sub/" : "") + "f" + std::to_string(i); };
  auto makeFile = [&](const std::string& rel) {
    switch (random() % 3) {
      case 0: dir.File(rel + ".pdf", "%PDF-1.4 " + text()); break;
      case 1: dir.File(rel + ".txt", text()); break;
      default: CopyFixture(dir, pick(fixtures), rel + ".gz"); break;
    }
  };
  dir.Folder("tree/sub");
  for (int i = 0; i < 24; ++i) makeFile(name(i));
  // Once: the files made so far are older than a second when the first entries are written.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  auto store = OpenStore(dir);
  ASSERT_TRUE(store);
  std::atomic<int> readsWith{0}, readsWithout{0};
  for (int round = 0; round < rounds; ++round) {
    std::vector<std::string> files;
    for (auto& e : std::filesystem::recursive_directory_iterator(dir.Path("tree")))
      if (e.is_regular_file()) files.push_back(e.path().string());
    for (int k = 0, n = 1 + static_cast<int>(random() % 3); k < n && !files.empty(); ++k) {
      // Each file changed once a round: a renamed or deleted one is gone.
      const size_t at = random() % files.size();
      const std::string path = files[at];
      files.erase(files.begin() + static_cast<long>(at));
      switch (random() % 7) {
        case 0: {  // same size, new bytes, within the same second
          std::string bytes = ReadWholeFile(path);
          if (!bytes.empty()) bytes[bytes.size() / 2] ^= 0x20;
          struct stat st {};
          stat(path.c_str(), &st);
          std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
          const timespec times[2] = {st.st_atim, st.st_mtim};
          utimensat(AT_FDCWD, path.c_str(), times, 0);
          break;
        }
        case 1: std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2); break;
        case 2: std::filesystem::rename(path, path + "x"); break;
        case 3: std::filesystem::remove(path); break;
        case 4: {  // into the past
          const timespec times[2] = {{1'500'000'000, 0}, {1'500'000'000, 0}};
          utimensat(AT_FDCWD, path.c_str(), times, 0);
          break;
        }
        case 5: makeFile(name(static_cast<int>(random() % 40))); break;
        default: {  // an archive swapped for another with its old times
          struct stat st {};
          stat(path.c_str(), &st);
          std::filesystem::copy_file(std::string(EXTRACT_FIXTURES) + "/" + pick(fixtures), path,
                                     std::filesystem::copy_options::overwrite_existing);
          const timespec times[2] = {st.st_atim, st.st_mtim};
          utimensat(AT_FDCWD, path.c_str(), times, 0);
          break;
        }
      }
    }
    const SearchCriteria criteria = Criteria(pick(words));
    const unsigned workers = random() % 3;
    const Answer without = Search(dir, criteria, workers, readsWithout, nullptr);
    const Answer with = Search(dir, criteria, workers, readsWith, store);
    ASSERT_EQ(with, without) << "round " << round;
    if (random() % 4 == 0) store->Flush();
  }
  EXPECT_LT(readsWith.load(), readsWithout.load()) << "the store answered some documents";
}
