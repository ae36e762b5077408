// Searching what documents and archives hold: the sink that runs the prepared searches over their
// streams, and the content check that reads a document when its bytes do not hold the text. The
// reader of documents is a stand-in here; the helper process is not the point.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "dirreader/CBApiDir.h"
#include "extract/NormalText.h"
#include "platform/core/Hooks.h"
#include "platform/core/PathSplit.h"
#include "search/engine/ContentCheckRun.h"
#include "search/engine/FormSearcher.h"
#include "search/engine/HitFollowUp.h"
#include "search/engine/StreamSearchSink.h"
#include "tests/common/PrintPlace.h"
#include "tests/common/TestDir.h"
#include "tests/common/YieldHookGuard.h"

namespace {

using extract::ReadOutcome;
using extract::StreamKind;

struct Stream {
  StreamKind kind;
  std::vector<std::string> pieces;
};

// Feeds the streams to a sink over the criteria's searches, as a reader would.
bool SinkFinds(const SearchCriteria& criteria, const std::vector<Stream>& streams) {
  PreparedSearch bytes = PrepareSearch(criteria.forms);
  FormSearcher text;
  text.Prepare(criteria.extractedForms);
  StreamSearchSink sink(bytes.get(), &text);
  for (const Stream& s : streams) {
    if (!sink.Begin(s.kind, {})) break;
    for (const std::string& piece : s.pieces)
      if (!sink.Data(piece)) break;
    if (!sink.End()) break;
  }
  return sink.Found();
}

std::vector<std::string> Bytewise(const std::string& text) {
  std::vector<std::string> pieces;
  for (char c : text) pieces.emplace_back(1, c);
  return pieces;
}

// Extracted text comes in its normal form, spacing accents joined with their letter: a text typed
// with such an accent ("Peter´s", an acute for an apostrophe) is searched in that form too.
TEST(StreamSearchSink, TheTextIsSearchedInTheNormalFormOfExtractedText) {
  for (const std::string_view typed : {"Peter´s Kneipe", "gr¨oße", "größe"}) {
    SCOPED_TRACE(std::string(typed));
    const SearchCriteria criteria = SearchCriteria::FromUtf8Input(typed, TextMode::Normal, false);
    EXPECT_TRUE(SinkFinds(criteria, {{StreamKind::Text, {extract::NormalText(typed)}}}));
  }
  EXPECT_TRUE(SinkFinds(SearchCriteria::FromUtf8Input("für", TextMode::Normal, true),
                        {{StreamKind::Text, {extract::NormalText(std::string_view("f¨ur alle"))}}}));
}

TEST(StreamSearchSink, TextStreamsTakeTheComposedFormBytesStreamsEveryForm) {
  const SearchCriteria normal = SearchCriteria::FromUtf8Input("größe", TextMode::Normal, false);
  const SearchCriteria exact = SearchCriteria::FromUtf8Input("größe", TextMode::Normal, true);
  const SearchCriteria unicode = SearchCriteria::FromUtf8Input("größe", TextMode::Unicode, false);
  const SearchCriteria hex = SearchCriteria::FromUtf8Input("47;72", TextMode::Hex, false);
  const std::string cp1252 = "Gr\xF6\xDF" "e";
  const std::string utf16("G\0r\0\xF6\0\xDF\0e\0", 10);
  const struct {
    const char* name;
    const SearchCriteria& criteria;
    std::vector<Stream> streams;
    bool found;
  } cases[] = {
      {"text, case folded", normal, {{StreamKind::Text, {"Die GRÖSSE, die GRÖßE"}}}, true},
      {"text, exact, other case", exact, {{StreamKind::Text, {"GRÖßE"}}}, false},
      {"text across pieces of one stream", normal, {{StreamKind::Text, {"x Grö", "ße y"}}}, true},
      {"text byte by byte", normal, {{StreamKind::Text, Bytewise("xx größe xx")}}, true},
      {"never across two streams", normal, {{StreamKind::Text, {"Grö"}}, {StreamKind::Text, {"ße"}}}, false},
      {"text holds no Windows-1252 form", normal, {{StreamKind::Text, {cp1252}}}, false},
      {"a member's bytes hold the Windows-1252 form", normal, {{StreamKind::Bytes, {"x", cp1252}}}, true},
      {"16-bit text searches text in UTF-8", unicode, {{StreamKind::Text, {"GRÖ", "ßE"}}}, true},
      {"16-bit text searches bytes in 16 bits", unicode, {{StreamKind::Bytes, {utf16}}}, true},
      {"16-bit text: no UTF-8 form in bytes", unicode, {{StreamKind::Bytes, {"größe"}}}, false},
      {"a byte list never searches text", hex, {{StreamKind::Text, {"Gr"}}}, false},
      {"a byte list searches bytes", hex, {{StreamKind::Bytes, {"xG", "rx"}}}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(SinkFinds(c.criteria, c.streams), c.found) << c.name;
}

TEST(StreamSearchSink, TheFirstHitEndsTheReadingAndKeepsItsPlace) {
  const SearchCriteria c = SearchCriteria::FromUtf8Input("nadel", TextMode::Normal, false);
  PreparedSearch bytes = PrepareSearch(c.forms);
  StreamSearchSink sink(bytes.get(), nullptr);
  const extract::TextPlace second{extract::PlaceStep::Member("a.zip"), extract::PlaceStep::Member("b.txt")};
  EXPECT_TRUE(sink.Begin(StreamKind::Bytes, {}));
  EXPECT_TRUE(sink.Data("heu"));
  EXPECT_TRUE(sink.End());
  EXPECT_TRUE(sink.Begin(StreamKind::Text, {}));
  EXPECT_TRUE(sink.Data("nadel")) << "no search for text: text streams are passed over";
  EXPECT_TRUE(sink.End());
  EXPECT_TRUE(sink.Begin(StreamKind::Bytes, second));
  EXPECT_FALSE(sink.Data("eine NADEL"));
  EXPECT_TRUE(sink.Found());
  EXPECT_EQ(sink.HitPlace(), second);
  EXPECT_FALSE(sink.Begin(StreamKind::Bytes, {}));
}

// A reader of documents that stands in for the helper: a file "%PDF-1.4 N" has the text and the
// outcome given for N, streamed in pieces of a few bytes. endless: it streams pieces without a hit
// until the sink says stop.
struct Document {
  std::string text;
  ReadOutcome outcome = ReadOutcome::Read;
  bool endless = false;
};

struct Shelf {
  std::map<std::string, Document> documents;
  std::atomic<int> reads{0};
  std::atomic<int> readers{0};
  std::atomic<long> endlessPieces{0};
};

class FakeReader : public extract::DocumentReader {
 public:
  explicit FakeReader(Shelf& shelf) : m_shelf(shelf) {}
  ReadOutcome ReadDocument(int fd, extract::Format format, const extract::TextPlace& place,
                           extract::ContentSink& sink) override {
    ++m_shelf.reads;
    EXPECT_EQ(format, extract::Format::Pdf);
    char head[64] = {};
    const ssize_t n = pread(fd, head, sizeof head - 1, 0);
    const std::string key = std::string(head, n > 9 ? static_cast<size_t>(n) : 9).substr(9);
    const auto found = m_shelf.documents.find(key);
    if (found == m_shelf.documents.end()) return ReadOutcome::Damaged;
    const Document& doc = found->second;
    if (!sink.Begin(StreamKind::Text, place)) return ReadOutcome::Read;
    if (doc.endless) {
      for (;;) {
        ++m_shelf.endlessPieces;
        if (!sink.Data("heu und stroh ")) return ReadOutcome::Cancelled;
      }
    }
    for (size_t at = 0; at < doc.text.size(); at += 3)
      if (!sink.Data(doc.text.substr(at, 3))) return ReadOutcome::Read;
    sink.End();
    return doc.outcome;
  }

 private:
  Shelf& m_shelf;
};

DocumentReaderFactory ReadersOf(Shelf& shelf) {
  return [&shelf](const std::atomic<bool>*) {
    ++shelf.readers;
    return std::make_unique<FakeReader>(shelf);
  };
}

class Collect : public dirreader::EntrySink {
 public:
  bool Take(dirreader::FoundEntry&& entry) override {
    names.insert(entry.path.substr(entry.path.rfind('/') + 1));
    return true;
  }
  std::set<std::string> names;
};

struct Outcome {
  std::set<std::string> listed;
  std::vector<std::pair<ReadOutcome, uint64_t>> unreadable;
};

// atYield: what the window does when it pumps its events during the run.
Outcome Search(const TestDir& dir, const SearchCriteria& criteria, unsigned workers, Shelf& shelf,
               std::function<void(dirreader::CBApiDir&)> atYield = {}) {
  YieldHookGuard guard;
  dirreader::CBApiDir reader;
  if (atYield) platform::SetYieldHook([&] { atYield(reader); });
  reader.SetReadType(dirreader::Delivery::Events);
  reader.SetContentType(dirreader::ReadContent::FilesAndFolders);
  reader.SetIncludeSubDirs(true);
  reader.SetPath(dir.Root());
  reader.SetPattern("*.*");
  Collect output;
  ContentCheckRun run(reader, criteria, CheckThreads{workers, workers}, output, {}, ReadersOf(shelf));
  reader.ReadContens();
  run.Finish();
  return {output.names, run.Unreadable().ByReason()};
}

SearchCriteria Rechnung(bool documents = true) {
  SearchCriteria c = SearchCriteria::FromUtf8Input("Rechnung", TextMode::Normal, false);
  c.content.documents = documents;
  return c;
}

constexpr unsigned kWorkerCounts[] = {0, 2};

TEST(DocumentsInTheContentCheck, ListedByTheirBytesOrTheirTextAndCountedWhenUnreadable) {
  TestDir dir;
  dir.File("text.pdf", "%PDF-1.4 text");
  dir.File("bytes.pdf", "%PDF-1.4 bytes\n(Rechnung) Tj");
  dir.File("encrypted.pdf", "%PDF-1.4 encrypted");
  dir.File("damaged.pdf", "%PDF-1.4 damaged");
  dir.File("late.pdf", "%PDF-1.4 late");
  dir.File("other.pdf", "%PDF-1.4 other");
  dir.File("plain.txt", "keine Rechnung");
  dir.File("plain2.txt", "nichts");
  Shelf shelf;
  shelf.documents = {
      {"text", {"Die RECHNUNG über 17 €"}},
      {"bytes", {"leer"}},
      {"encrypted", {"", ReadOutcome::Encrypted}},
      {"damaged", {"Mahnung", ReadOutcome::Damaged}},
      {"late", {"Seite eins, dann die Rechnung", ReadOutcome::Damaged}},  // a hit before the damage
      {"other", {"Lieferschein"}},
  };
  for (unsigned workers : kWorkerCounts) {
    SCOPED_TRACE(workers);
    shelf.reads = 0;
    Outcome on = Search(dir, Rechnung(), workers, shelf);
    EXPECT_EQ(on.listed, (std::set<std::string>{"text.pdf", "bytes.pdf", "late.pdf", "plain.txt"}));
    EXPECT_EQ(on.unreadable, (std::vector<std::pair<ReadOutcome, uint64_t>>{{ReadOutcome::Encrypted, 1},
                                                                           {ReadOutcome::Damaged, 1}}));
    EXPECT_EQ(shelf.reads, 5) << "a document listed by its bytes and a plain file are not read";

    shelf.reads = 0;
    Outcome off = Search(dir, Rechnung(false), workers, shelf);
    EXPECT_EQ(off.listed, (std::set<std::string>{"bytes.pdf", "plain.txt"}));
    EXPECT_TRUE(off.unreadable.empty());
    EXPECT_EQ(shelf.reads, 0);
  }
}

// The reasons this test meets, by name.
std::string Named(ReadOutcome reason) {
  switch (reason) {
    case ReadOutcome::Encrypted: return "encrypted";
    case ReadOutcome::NoText: return "without text";
    default: return "other";
  }
}

// Each unreadable file reaches the output with its path and reason, in its place among the
// listed entries in walk order, with a pool as without; a list for the window keeps the first ones.
TEST(DocumentsInTheContentCheck, UnreadableFilesAreHandedOnInWalkOrderWithThePathsListed) {
  class Sequence : public dirreader::EntrySink, public UnreadableSink {
   public:
    bool Take(dirreader::FoundEntry&& entry) override {
      events.push_back(entry.path + " listed");
      return true;
    }
    void Unreadable(const std::string& path, ReadOutcome reason) override {
      events.push_back(path + " " + Named(reason));
    }
    std::vector<std::string> events;
  };
  TestDir dir;
  for (int i = 0; i < 6; ++i) {
    const std::string sub = "d" + std::to_string(i) + "/";
    dir.File(sub + "a-text.pdf", "%PDF-1.4 text");
    dir.File(sub + "b-encrypted.pdf", "%PDF-1.4 encrypted");
    dir.File(sub + "c-plain.txt", "Rechnung");
    dir.File(sub + "d-scan.pdf", "%PDF-1.4 scan");
    dir.File(sub + "e-other.pdf", "%PDF-1.4 other");
  }
  Shelf shelf;
  shelf.documents = {{"text", {"Rechnung"}},
                     {"encrypted", {"", ReadOutcome::Encrypted}},
                     {"scan", {"", ReadOutcome::NoText}},
                     {"other", {"Lieferschein"}}};
  // The walk's order (a search without text lists every entry), and what each file comes as.
  const std::map<std::string, std::string> shownAs = {{"a-text.pdf", "listed"},
                                                      {"b-encrypted.pdf", "encrypted"},
                                                      {"c-plain.txt", "listed"},
                                                      {"d-scan.pdf", "without text"}};
  std::vector<std::string> expected;
  auto walk = [&](const SearchCriteria& criteria, unsigned workers, dirreader::EntrySink& output,
                  UnreadableSink* unreadable) {
    dirreader::CBApiDir reader;
    reader.SetReadType(dirreader::Delivery::Events);
    reader.SetContentType(dirreader::ReadContent::FilesAndFolders);
    reader.SetIncludeSubDirs(true);
    reader.SetPath(dir.Root());
    reader.SetPattern("*.*");
    ContentCheckRun run(reader, criteria, CheckThreads{workers, workers}, output, {}, ReadersOf(shelf));
    run.SetUnreadableSink(unreadable);
    reader.ReadContens();
    run.Finish();
    return run.Unreadable().Total();
  };
  Sequence everything;
  walk(SearchCriteria{}, 0, everything, nullptr);
  for (const std::string& event : everything.events) {
    const std::string path = event.substr(0, event.size() - std::string(" listed").size());
    const auto found = shownAs.find(path.substr(path.rfind('/') + 1));
    if (found != shownAs.end()) expected.push_back(path + " " + found->second);
  }
  ASSERT_EQ(expected.size(), 24u);

  for (unsigned workers : kWorkerCounts) {
    SCOPED_TRACE(workers);
    Sequence output;
    UnreadableFiles firstFour(4);
    struct Both : UnreadableSink {
      UnreadableSink* a;
      UnreadableSink* b;
      void Unreadable(const std::string& path, ReadOutcome reason) override {
        a->Unreadable(path, reason);
        b->Unreadable(path, reason);
      }
    } both;
    both.a = &output;
    both.b = &firstFour;
    EXPECT_EQ(walk(Rechnung(), workers, output, &both), 12u);
    EXPECT_EQ(output.events, expected);
    EXPECT_EQ(firstFour.Total(), 12u);
    std::vector<std::string> kept, firstUnreadable;
    for (const UnreadableFile& f : firstFour.Kept()) kept.push_back(f.path + " " + Named(f.reason));
    for (const std::string& event : expected)
      if (firstUnreadable.size() < 4 && event.find(" listed") == std::string::npos) firstUnreadable.push_back(event);
    EXPECT_EQ(kept, firstUnreadable);
  }
}

// A value list searches bytes only; a name-only search opens nothing.
TEST(DocumentsInTheContentCheck, NeitherByteListsNorNameOnlySearchesReadDocuments) {
  TestDir dir;
  dir.File("text.pdf", "%PDF-1.4 text");
  Shelf shelf;
  shelf.documents = {{"text", {"Rechnung"}}};
  const SearchCriteria hex = SearchCriteria::FromUtf8Input("52;65;63", TextMode::Hex, false);
  const SearchCriteria nameOnly;
  for (unsigned workers : kWorkerCounts) {
    EXPECT_TRUE(Search(dir, hex, workers, shelf).listed.empty());
    EXPECT_EQ(Search(dir, nameOnly, workers, shelf).listed, (std::set<std::string>{"text.pdf"}));
  }
  EXPECT_EQ(shelf.reads, 0);
  EXPECT_EQ(shelf.readers, 0);
}

// What follows a hit (the command line's places) reads documents through its worker's reader:
// one reader, so one helper process, per worker, and the inline check's one. It gets the file the
// listing opened; a follow-up that reads documents itself does so in place of the listing, so each
// document is read once.
TEST(DocumentsInTheContentCheck, WhatFollowsAHitUsesTheReaderAndTheOpenFileOfItsWorker) {
  TestDir dir;
  for (int i = 0; i < 6; ++i) dir.File("d" + std::to_string(i) + ".pdf", "%PDF-1.4 text");
  dir.File("plain.txt", "eine Rechnung");
  Shelf shelf;
  shelf.documents = {{"text", {"Die Rechnung"}}};
  struct ListedOpen {
    std::mutex lock;
    std::set<std::string> names;
  };
  struct ReadAgain : HitFollowUp {
    ListedOpen& listedOpen;
    bool readsItself;
    extract::DocumentReader* documents = nullptr;
    ReadAgain(ListedOpen& l, bool itself) : listedOpen(l), readsItself(itself) {}
    void UseDocuments(extract::DocumentReader* reader) override { documents = reader; }
    // Reads the document again, as the places do.
    bool Read(const ListedFile& file) {
      EXPECT_NE(documents, nullptr);
      EXPECT_EQ(file.format, extract::Format::Pdf);
      struct Text : extract::ContentSink {
        std::string text;
        bool Begin(StreamKind, const extract::TextPlace&) override { return true; }
        bool Data(std::string_view piece) override {
          text += piece;
          return true;
        }
        bool End() override { return true; }
      } read;
      if (documents) documents->ReadDocument(file.fd, extract::Format::Pdf, {}, read);
      return read.text.find("Rechnung") != std::string::npos;
    }
    void Listed(dirreader::FoundEntry& entry, const ListedFile& file, const std::atomic<bool>&) override {
      // The file is still open: its descriptor is the listed file.
      struct stat byFd {}, byPath {};
      EXPECT_EQ(fstat(file.fd, &byFd), 0);
      EXPECT_EQ(stat(entry.path.c_str(), &byPath), 0);
      EXPECT_EQ(byFd.st_ino, byPath.st_ino);
      {
        std::lock_guard lock(listedOpen.lock);
        listedOpen.names.insert(std::string(platform::AfterLastSeparator(entry.path)));
      }
      if (file.format == extract::Format::Pdf) Read(file);
    }
    bool ReadsExtracted() const override { return readsItself; }
    bool ReadExtracted(dirreader::FoundEntry&, const ListedFile& file, const std::atomic<bool>&,
                       extract::ReadOutcome& outcome) override {
      outcome = extract::ReadOutcome::Read;
      return Read(file);
    }
  };
  for (bool readsItself : {false, true}) {
    for (unsigned workers : kWorkerCounts) {
      SCOPED_TRACE(testing::Message() << workers << " workers, reads itself " << readsItself);
      shelf.reads = 0;
      shelf.readers = 0;
      dirreader::CBApiDir reader;
      reader.SetReadType(dirreader::Delivery::Events);
      reader.SetContentType(dirreader::ReadContent::FilesAndFolders);
      reader.SetPath(dir.Root());
      reader.SetPattern("*.pdf;*.txt");
      Collect output;
      ListedOpen listedOpen;
      ContentCheckRun run(reader, Rechnung(), CheckThreads{workers, workers}, output, {}, ReadersOf(shelf),
                          [&listedOpen, readsItself] { return std::make_unique<ReadAgain>(listedOpen, readsItself); });
      reader.ReadContens();
      run.Finish();
      // Without reading documents itself, every file is handed on open; with it, only the one
      // whose bytes hold the text.
      EXPECT_EQ(listedOpen.names.size(), readsItself ? 1u : 7u);
      EXPECT_EQ(output.names.size(), 7u);
      EXPECT_EQ(shelf.reads, readsItself ? 6 : 12) << "each document once, or once for the listing and once after";
      EXPECT_LE(shelf.readers, static_cast<int>(std::max(1u, workers)));
    }
  }
}

// Stop while a document is read ends its reading, and it is not counted as unreadable.
TEST(DocumentsInTheContentCheck, StopEndsTheReadingOfADocument) {
  TestDir dir;
  dir.File("huge.pdf", "%PDF-1.4 huge");
  Shelf shelf;
  shelf.documents = {{"huge", {"", ReadOutcome::Read, true}}};
  for (unsigned workers : kWorkerCounts) {
    SCOPED_TRACE(workers);
    shelf.endlessPieces = 0;
    // The window's Stop comes through a yield once the reading is under way.
    Outcome stopped = Search(dir, Rechnung(), workers, shelf, [&shelf](dirreader::CBApiDir& reader) {
      if (shelf.endlessPieces > 1000) reader.SetCancel(true);
    });
    EXPECT_TRUE(stopped.listed.empty());
    EXPECT_TRUE(stopped.unreadable.empty());
    EXPECT_GT(shelf.endlessPieces, 1000);
  }
}

}  // namespace
