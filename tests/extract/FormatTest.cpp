#include "extract/Format.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "RecordingSink.h"
#include "tests/common/TestDir.h"

namespace {

using extract::Format;

Format DetectFile(const std::string& path) {
  OpenFile file(path);
  EXPECT_GE(file.Fd(), 0) << path;
  return extract::DetectFormat(file.Fd(), file.Head());
}

TEST(DetectFormat, FixturesByContent) {
  struct Case {
    const char* file;
    Format format;
  } cases[] = {
      {"archive.zip", Format::Zip},          {"archive.tar", Format::Tar},
      {"archive.tar.gz", Format::Tar},       {"archive.tar.bz2", Format::Tar},
      {"archive.tar.xz", Format::Tar},       {"archive.tar.zst", Format::Tar},
      {"archive.7z", Format::SevenZip},      {"brief.txt.gz", Format::Gzip},
      {"brief.txt.bz2", Format::Bzip2},      {"brief.txt.xz", Format::Xz},
      {"brief.txt.zst", Format::Zstd},       {"encrypted.zip", Format::Zip},
      {"random.docx", Format::Plain},        {"paket.deb", Format::Tar},
      {"abbild.img.xz", Format::Xz},
  };
  for (const auto& c : cases) EXPECT_EQ(DetectFile(Fixture(c.file)), c.format) << c.file;
}

TEST(DetectFormat, SignaturesInTheFirstBytes) {
  struct Case {
    std::string head;
    Format format;
  } cases[] = {
      {"", Format::Plain},
      {"%PDF-1.7\n", Format::Pdf},
      {std::string(600, ' ') + "%PDF-1.4", Format::Pdf},
      {"{\\rtf1\\ansi hallo}", Format::Rtf},
      {"<?xml version=\"1.0\"?>\n<office:document xmlns:office=\"x\" office:mimetype=\"t\">", Format::FlatOpenDocument},
      {"<?xml version=\"1.0\"?>\n<office:document-content xmlns:office=\"x\">", Format::Plain},
      {"Text mit PK\x03\x04 darin", Format::Plain},
      {"BZ", Format::Plain},
  };
  TestDir dir;
  for (const auto& c : cases) EXPECT_EQ(DetectFile(dir.File("f", c.head)), c.format) << c.head;
}

TEST(DetectFormat, LeavesTheFilePositionAlone) {
  OpenFile file(Fixture("archive.tar.gz"));
  ASSERT_EQ(lseek(file.Fd(), 17, SEEK_SET), 17);
  EXPECT_EQ(extract::DetectFormat(file.Fd(), file.Head()), Format::Tar);
  EXPECT_EQ(lseek(file.Fd(), 0, SEEK_CUR), 17);
}

TEST(DetectFormat, DocumentsAreNeverArchives) {
  for (Format f : {Format::Pdf, Format::OpenDocument, Format::FlatOpenDocument, Format::OfficeOpenXml,
                   Format::Epub, Format::Rtf}) {
    EXPECT_TRUE(extract::IsDocument(f));
    EXPECT_FALSE(extract::IsArchive(f));
  }
  EXPECT_FALSE(extract::IsDocument(Format::Plain));
  EXPECT_FALSE(extract::IsArchive(Format::Plain));
}

}  // namespace
