/*
 * Tests extract::ReadArchive by opening fixture files, detecting their format and reading them
 * into a RecordingSink, which keeps each stream with its kind, its place and its data. Each test
 * then checks the returned ReadOutcome and the place chain of streams looked up by text they
 * contain. Some tests also pass ArchiveLimits, an outer place, a fake DocumentReader, a cancel
 * flag, or a sink that stops after a set number of streams.
 */
#include "extract/ArchiveReader.h"

#include <gtest/gtest.h>

#include "FormatFixtures.h"
#include "RecordingSink.h"
#include "TarOf.h"
#include "tests/common/PrintPlace.h"
#include "tests/common/TestDir.h"

namespace {

using extract::Format;
using extract::ReadOutcome;
using extract::StreamKind;

// Bundles the outcome with the sink so a test can check both the result code and what was emitted
// before it.
struct ArchiveRead {
  ReadOutcome outcome;
  RecordingSink sink;
};

// Runs detection and then the reader on a named fixture. Every argument after the name defaults to
// no limits override, no document reader, an empty outer place, no cancel flag and an unbounded
// stream count.
ArchiveRead ReadFixture(const std::string& name, const extract::ArchiveLimits& limits = {},
                        extract::DocumentReader* documents = nullptr, extract::TextPlace outer = {},
                        const std::atomic<bool>* cancel = nullptr, size_t stopAfter = SIZE_MAX) {
  OpenFile file(Fixture(name));
  Format format = extract::DetectFormat(file.Fd(), file.Head());
  // The outcome is overwritten by the ReadArchive call below, so the initial Read is never what a
  // test sees.
  ArchiveRead result{ReadOutcome::Read, {}};
  // Must be set before reading, because the sink consults it while streams arrive; the default
  // SIZE_MAX never stops.
  result.sink.stopAfter = stopAfter;
  result.outcome = extract::ReadArchive(file.Fd(), format, limits, outer, result.sink, documents, cancel);
  return result;
}

// A place inside nested archive members, outermost first.
extract::TextPlace Chain(std::initializer_list<const char*> names) {
  extract::TextPlace place;
  // Each name becomes one Member step, so Chain({}) is an empty place, which matches a top-level
  // member read with no outer place.
  for (const char* name : names) place.Append(extract::PlaceStep::Member(name));
  return place;
}

TEST(ReadArchive, MembersOfEveryFormatAsTheirPlaces) {
  for (const char* name : {"archive.zip", "archive.tar", "archive.tar.gz", "archive.tar.bz2", "archive.tar.xz",
                           "archive.tar.zst", "archive.7z"}) {
    SCOPED_TRACE(name);
    ArchiveRead read = ReadFixture(name);
    EXPECT_EQ(read.outcome, ReadOutcome::Read);
    // Find looks up a recorded stream by a text the member holds, so the checks do not depend on
    // the order in which members are read.
    const RecordedStream* brief = read.sink.Find("Rechnung Nr. 4711");
    const RecordedStream* mahnung = read.sink.Find("Zweite Mahnung");
    ASSERT_TRUE(brief && mahnung);
    EXPECT_EQ(brief->place, Chain({"brief.txt"}));
    EXPECT_EQ(mahnung->place, Chain({"2026/mahnung.txt"}));
    // Without a document reader every stream is raw bytes, and each must have been closed.
    for (const auto& s : read.sink.streams) {
      EXPECT_EQ(s.kind, StreamKind::Bytes);
      EXPECT_TRUE(s.ended);
    }
  }
}

TEST(ReadArchive, SingleCompressedFileIsNamedAfterTheFile) {
  for (const char* name : {"brief.txt.gz", "brief.txt.bz2", "brief.txt.xz", "brief.txt.zst"}) {
    SCOPED_TRACE(name);
    ArchiveRead read = ReadFixture(name);
    EXPECT_EQ(read.outcome, ReadOutcome::Read);
    ASSERT_EQ(read.sink.streams.size(), 1u);
    EXPECT_EQ(read.sink.streams[0].place, Chain({"brief.txt"}));
    EXPECT_NE(read.sink.streams[0].data.find("Rechnung"), std::string::npos);
  }
  // Given explicitly, the name on disk wins over the descriptor's.
  OpenFile file(Fixture("brief.txt.gz"));
  RecordingSink sink;
  // The trailing path argument supplies the file name. Stripping ".gz" from "/x/ls.1.gz" gives
  // "ls.1", not the "brief.txt" that the other readings of this file produce.
  EXPECT_EQ(extract::ReadArchive(file.Fd(), Format::Gzip, {}, {}, sink, nullptr, nullptr, "/x/ls.1.gz"),
            ReadOutcome::Read);
  ASSERT_EQ(sink.streams.size(), 1u);
  EXPECT_EQ(sink.streams[0].place, Chain({"ls.1"}));
}

// Names with umlauts as the archive stores them in UTF-8 (the zip's UTF-8 flag, 7z's UTF-16),
// whatever the process's locale; a name that is no UTF-8 keeps its bytes.
TEST(ReadArchive, MemberNamesAreReadAsUtf8) {
  struct Case {
    const char* file;
    const char* member;
  } cases[] = {
      {"utf8-names.zip", "Büro/Übersicht.txt"},
      {"utf8-names.7z", "Büro/Übersicht.txt"},
      {"raw-name.zip", "B\x81ro.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ArchiveRead read = ReadFixture(c.file);
    EXPECT_EQ(read.outcome, ReadOutcome::Read);
    const RecordedStream* member = read.sink.Find("Rechnung");
    ASSERT_TRUE(member);
    EXPECT_EQ(member->place, Chain({c.member}));
  }
}

// An ar archive (a Debian package) is read like a tar: its members, and the tar.xz inside.
TEST(ReadArchive, DebianPackageMembers) {
  ArchiveRead read = ReadFixture("paket.deb");
  EXPECT_EQ(read.outcome, ReadOutcome::Read);
  const RecordedStream* text = read.sink.Find("Paketbeschreibung");
  ASSERT_TRUE(text);
  // A member of the inner tar.xz gets a two-step place: the ar member, then the tar path as
  // stored, including "./".
  EXPECT_EQ(text->place, Chain({"data.tar.xz", "./usr/share/doc/paket/liesmich.txt"}));
  ASSERT_TRUE(read.sink.Find("2.0"));
  EXPECT_EQ(read.sink.Find("2.0")->place, Chain({"debian-binary"}));
}

// A compressed disk image starts with zero bytes, as an empty tar would: it is one file all the
// same, on its own and inside an archive.
TEST(ReadArchive, CompressedFileStartingWithZerosIsNoTar) {
  ArchiveRead image = ReadFixture("abbild.img.xz");
  EXPECT_EQ(image.outcome, ReadOutcome::Read);
  ASSERT_TRUE(image.sink.Find("Rechnung im Abbild"));
  EXPECT_EQ(image.sink.Find("Rechnung im Abbild")->place, Chain({"abbild.img"}));
  ArchiveRead zipped = ReadFixture("abbild.zip");
  EXPECT_EQ(zipped.outcome, ReadOutcome::Read);
  ASSERT_TRUE(zipped.sink.Find("Rechnung im Abbild"));
  // Inside the zip the image gains one step for the .xz member and one for its decompressed
  // content.
  EXPECT_EQ(zipped.sink.Find("Rechnung im Abbild")->place, Chain({"abbild.img.xz", "abbild.img"}));
  // A real tar after the same compression is still a tar.
  ArchiveRead tar = ReadFixture("archive.tar.xz");
  ASSERT_TRUE(tar.sink.Find("Zweite Mahnung"));
  EXPECT_EQ(tar.sink.Find("Zweite Mahnung")->place, Chain({"2026/mahnung.txt"}));
}

TEST(ReadArchive, MemberTwoArchivesDeepHasTheWholeChain) {
  const extract::TextPlace outer = Chain({"post.zip"});
  // The outer place is prefixed to every emitted place, as the three-step chain below shows.
  ArchiveRead read = ReadFixture("nested.zip", {}, nullptr, outer);
  EXPECT_EQ(read.outcome, ReadOutcome::Read);
  const RecordedStream* mahnung = read.sink.Find("Zweite Mahnung");
  ASSERT_TRUE(mahnung);
  EXPECT_EQ(mahnung->place, Chain({"post.zip", "akten.tar.gz", "2026/mahnung.txt"}));
  ASSERT_TRUE(read.sink.Find("oben"));
  EXPECT_EQ(read.sink.Find("oben")->place, Chain({"post.zip", "liesmich.txt"}));

  extract::ArchiveLimits flat;
  flat.depth = 1;
  // Depth 1 admits the zip's own members but not the tar.gz nested inside it, so the read ends as
  // TooLarge.
  EXPECT_EQ(ReadFixture("nested.zip", flat).outcome, ReadOutcome::TooLarge);
}

// Hands each document back as one Text stream naming its format.
class FakeDocuments : public extract::DocumentReader {
 public:
  // Formats are appended in call order, so a test can compare the whole sequence.
  std::vector<Format> formats;
  ReadOutcome ReadDocument(int, Format format, const extract::TextPlace& place, extract::ContentSink& sink) override {
    formats.push_back(format);
    // Emits a single Text stream at the place it is given. A refusal from Begin, Data or End ends
    // the call early.
    if (!sink.Begin(StreamKind::Text, place) || !sink.Data("Dokumenttext") || !sink.End()) return ReadOutcome::Read;
    return ReadOutcome::Read;
  }
};

TEST(ReadArchive, DocumentMembersGiveTheirBytesAndTheirText) {
  FakeDocuments documents;
  ArchiveRead read = ReadFixture("document.zip", {}, &documents);
  EXPECT_EQ(read.outcome, ReadOutcome::Read);
  // Only the RTF member is handed to the reader, and only once.
  EXPECT_EQ(documents.formats, std::vector<Format>{Format::Rtf});
  const RecordedStream* bytes = read.sink.Find("Rechnung im Dokument");
  const RecordedStream* text = read.sink.Find("Dokumenttext");
  ASSERT_TRUE(bytes && text);
  EXPECT_EQ(bytes->kind, StreamKind::Bytes);
  EXPECT_EQ(text->kind, StreamKind::Text);
  EXPECT_EQ(text->place, Chain({"brief.rtf"}));

  // Without a document reader only the bytes.
  ArchiveRead bytesOnly = ReadFixture("document.zip");
  EXPECT_TRUE(bytesOnly.sink.Find("Rechnung im Dokument"));
  EXPECT_FALSE(bytesOnly.sink.Find("Dokumenttext"));
}

// A member of every format of the format table: a document goes to the document reader as its
// format (after its bytes), an archive is opened in turn.
TEST(ReadArchive, MembersOfEveryFormatAreReadAsTheirRowsSay) {
  std::vector<std::pair<std::string, std::string>> members;
  std::vector<Format> documentFormats;
  std::vector<std::string> archiveMembers;
  // Each row of the format table must have at least one fixture; its first fixture becomes one
  // member of a single tar.
  for (const extract::FormatRow& row : extract::FormatRows()) {
    const std::vector<std::string> files = FixturesOf(row.format);
    ASSERT_FALSE(files.empty()) << row.name;
    // Keeps only the last path component. With no slash, rfind gives npos, npos + 1 wraps to 0,
    // and the whole name is kept.
    const std::string name = files.front().substr(files.front().rfind('/') + 1);
    members.emplace_back(name, FileBytes(Fixture(files.front())));
    if (row.kind == extract::FormatKind::Document) documentFormats.push_back(row.format);
    if (row.kind == extract::FormatKind::Archive) archiveMembers.push_back(name);
  }
  TestDir dir;
  OpenFile file(dir.File("alles.tar", TarOf(members)));
  FakeDocuments documents;
  RecordingSink sink;
  EXPECT_EQ(extract::ReadArchive(file.Fd(), Format::Tar, {}, {}, sink, &documents, nullptr), ReadOutcome::Read);
  // Compared as ordered vectors, so documents must reach the reader in the same order as the
  // format rows that built the tar.
  EXPECT_EQ(documents.formats, documentFormats);
  for (const std::string& archive : archiveMembers) {
    bool opened = false;
    for (const RecordedStream& s : sink.streams) {
      const std::vector<std::string> members = extract::MembersOf(s.place);
      // A stream whose place has exactly two members, the first being the archive member, proves
      // that archive was opened and one of its own members read.
      opened |= members.size() == 2 && members[0] == archive;
    }
    EXPECT_TRUE(opened) << archive << ": no member of it read";
  }
}

TEST(ReadArchive, HostileArchivesEndWithTheirReason) {
  extract::ArchiveLimits noRatio;
  // UINT32_MAX puts the ratio out of reach, so only the byte limit set next can stop the bomb.
  noRatio.ratio = UINT32_MAX;
  // 32u << 20 is 33554432 bytes, that is 32 MiB for any one member.
  noRatio.memberBytes = 32u << 20;
  extract::ArchiveLimits fewBytes;
  fewBytes.ratio = UINT32_MAX;
  // 8u << 20 is 8 MiB in total across the archive.
  fewBytes.archiveBytes = 8u << 20;
  extract::ArchiveLimits oneMember;
  oneMember.members = 1;
  extract::ArchiveLimits deepEnough;
  deepEnough.depth = 12;
  extract::ArchiveLimits oneLevelShort;
  oneLevelShort.depth = 11;
  extract::ArchiveLimits flat;
  flat.depth = 1;
  extract::ArchiveLimits twoLevels;
  twoLevels.depth = 2;
  struct Case {
    const char* file;
    extract::ArchiveLimits limits;
    ReadOutcome outcome;
  } cases[] = {
      {"bomb.zip", {}, ReadOutcome::TooLarge},          // the ratio
      {"bomb.zip", noRatio, ReadOutcome::TooLarge},     // bytes of one member
      {"bomb.zip", fewBytes, ReadOutcome::TooLarge},    // bytes of the archive
      {"archive.zip", oneMember, ReadOutcome::TooLarge},
      {"deep.zip", {}, ReadOutcome::TooLarge},          // twelve levels of zip in zip
      {"deep.zip", deepEnough, ReadOutcome::Read},
      {"deep.zip", oneLevelShort, ReadOutcome::TooLarge},  // the limit is the last level read
      {"seven-in.zip", flat, ReadOutcome::TooLarge},       // a 7z inside counts a level
      {"seven-in.zip", twoLevels, ReadOutcome::Read},
      {"encrypted.zip", {}, ReadOutcome::Encrypted},
      {"truncated.tar.gz", {}, ReadOutcome::Damaged},
  };
  // Each case runs alone with its own limits. For deep.zip, depth 12 reads and 11 does not, so the
  // depth limit equals the deepest level that is still read.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ArchiveRead read = ReadFixture(c.file, c.limits);
    EXPECT_EQ(read.outcome, c.outcome);
    if (c.outcome == ReadOutcome::TooLarge) {
      // 40u << 20 is 40 MiB. No stream may grow past this before the limit stops the read,
      // whichever limit tripped.
      for (const auto& s : read.sink.streams) EXPECT_LE(s.data.size(), 40u << 20);
    }
  }
  EXPECT_FALSE(ReadFixture("encrypted.zip").sink.Find("Rechnung"));
  ArchiveRead deep = ReadFixture("deep.zip", deepEnough);
  ASSERT_TRUE(deep.sink.Find("ganz unten"));
  // The innermost text sits twelve member steps deep, one for each nested zip.
  EXPECT_EQ(deep.sink.Find("ganz unten")->place.Size(), 12u);
  ArchiveRead seven = ReadFixture("seven-in.zip", twoLevels);
  ASSERT_TRUE(seven.sink.Find("Zweite Mahnung"));
  EXPECT_EQ(seven.sink.Find("Zweite Mahnung")->place, Chain({"archive.7z", "2026/mahnung.txt"}));
}

TEST(ReadArchive, SinkAndCancelStopAtOnce) {
  // stopAfter 1 makes the sink refuse after its first stream. The read still returns Read, and
  // exactly one stream is kept.
  ArchiveRead stopped = ReadFixture("archive.zip", {}, nullptr, {}, nullptr, 1);
  EXPECT_EQ(stopped.outcome, ReadOutcome::Read);
  EXPECT_EQ(stopped.sink.streams.size(), 1u);

  // The flag is already set before the call, so the read is cancelled before any stream reaches
  // the sink.
  std::atomic<bool> cancel{true};
  ArchiveRead cancelled = ReadFixture("archive.tar.gz", {}, nullptr, {}, &cancel);
  EXPECT_EQ(cancelled.outcome, ReadOutcome::Cancelled);
  EXPECT_TRUE(cancelled.sink.streams.empty());
}

TEST(ReadArchive, WhatIsNoArchiveIsNotOurs) {
  OpenFile file(Fixture("random.docx"));
  RecordingSink sink;
  // Handed a non-archive format, the reader declines the file rather than reporting it as damaged.
  EXPECT_EQ(extract::ReadArchive(file.Fd(), Format::Plain, {}, {}, sink, nullptr, nullptr), ReadOutcome::NotOurs);
  // Random bytes handed over as a zip are damaged, never a crash.
  EXPECT_EQ(extract::ReadArchive(file.Fd(), Format::Zip, {}, {}, sink, nullptr, nullptr), ReadOutcome::Damaged);
  // The same bytes, forced to Zip or SevenZip, must end as Damaged through the return value.
  EXPECT_EQ(extract::ReadArchive(file.Fd(), Format::SevenZip, {}, {}, sink, nullptr, nullptr), ReadOutcome::Damaged);
}

}  // namespace
