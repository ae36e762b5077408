#include "extract/FormatTable.h"

#include <gtest/gtest.h>

#include "FormatFixtures.h"
#include "extract/ArchiveReader.h"
#include "extract/DocumentText.h"

namespace {

using extract::Format;
using extract::FormatKind;
using extract::FormatRow;
using extract::Recognition;

// What detection and the dispatches rely on in every row: one row per format, a test for the way it
// is recognised.
TEST(FormatTable, EveryRowIsWhole) {
  for (const FormatRow& row : extract::FormatRows()) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(&extract::RowOf(row.format), &row);
    EXPECT_NE(row.format, Format::Plain);
    EXPECT_NE(row.kind, FormatKind::Plain);
    switch (row.recognition.by) {
      case Recognition::By::Nothing:
        ADD_FAILURE() << "recognised by nothing";
        break;
      case Recognition::By::Signature:
        EXPECT_TRUE(row.recognition.head);
        break;
      case Recognition::By::ZipManifest:
        EXPECT_TRUE(row.recognition.zip);
        break;
      case Recognition::By::Decompressing:
        // Read on the fly inside an archive: it must need no seeking.
        EXPECT_TRUE(row.recognition.head);
        EXPECT_EQ(row.kind, FormatKind::Archive);
        EXPECT_FALSE(extract::NeedsSeeking(row.members));
        break;
    }
  }
  // A value sent by a peer that no row has is Plain.
  EXPECT_EQ(extract::RowOf(static_cast<Format>(200)).kind, FormatKind::Plain);
  EXPECT_EQ(extract::RowOf(Format::Plain).kind, FormatKind::Plain);
}

// Each row's fixtures are detected as its format, read by its reader, and between them stand at
// every kind of place the row names and at no other.
TEST(FormatTable, ReadersGiveTheKindsOfPlaceTheirRowsName) {
  for (const FormatRow& row : extract::FormatRows()) {
    SCOPED_TRACE(row.name);
    const std::vector<std::string> files = FixturesOf(row.format);
    ASSERT_FALSE(files.empty()) << "a fixture of the format in FormatFixtures.h";
    extract::PlaceKinds seen = extract::kWholeFile;
    for (const std::string& name : files) {
      SCOPED_TRACE(name);
      OpenFile file(Fixture(name));
      ASSERT_EQ(extract::DetectFormat(file.Fd(), file.Head()), row.format);
      // PDFs are read by the helper's PDF library: HelperClient.ReadsPdfPagesWithTheirPlaces.
      if (row.format == Format::Pdf) continue;
      RecordingSink sink;
      const extract::ReadOutcome outcome =
          row.kind == FormatKind::Document
              ? extract::ReadDocumentText(file.Fd(), row.format, sink)
              : extract::ReadArchive(file.Fd(), row.format, {}, {}, sink, nullptr, nullptr);
      EXPECT_EQ(outcome, extract::ReadOutcome::Read);
      EXPECT_FALSE(sink.streams.empty());
      for (const RecordedStream& s : sink.streams) seen |= KindsOf(s.place);
    }
    if (row.format != Format::Pdf) {
      EXPECT_EQ(int{seen}, int{row.places});
    }
  }
}

}  // namespace
