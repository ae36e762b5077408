#include "extract/Format.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "RecordingSink.h"
#include "extract/FormatSniff.h"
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

// What [Content_Types].xml says the main part is, for each kind Office writes: documents,
// templates, macro-enabled ones and shows. A binary workbook is no XML to read.
TEST(DetectFormat, OfficeKindByTheMainPartsContentType) {
  using extract::OoxmlKind;
  const std::string word = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
  const std::string sheet = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
  const std::string slides = "application/vnd.openxmlformats-officedocument.presentationml.";
  struct Case {
    std::string type;
    OoxmlKind kind;
  } cases[] = {
      {word + "document.main+xml", OoxmlKind::Word},                                     // docx
      {word + "template.main+xml", OoxmlKind::Word},                                     // dotx
      {"application/vnd.ms-word.document.macroEnabled.main+xml", OoxmlKind::Word},       // docm
      {"application/vnd.ms-word.template.macroEnabledTemplate.main+xml", OoxmlKind::Word},  // dotm
      {sheet + "sheet.main+xml", OoxmlKind::Sheet},                                      // xlsx
      {sheet + "template.main+xml", OoxmlKind::Sheet},                                   // xltx
      {"application/vnd.ms-excel.sheet.macroEnabled.main+xml", OoxmlKind::Sheet},        // xlsm
      {"application/vnd.ms-excel.template.macroEnabled.main+xml", OoxmlKind::Sheet},     // xltm
      {slides + "presentation.main+xml", OoxmlKind::Presentation},                       // pptx
      {slides + "template.main+xml", OoxmlKind::Presentation},                           // potx
      {slides + "slideshow.main+xml", OoxmlKind::Presentation},                          // ppsx
      {"application/vnd.ms-powerpoint.presentation.macroEnabled.main+xml", OoxmlKind::Presentation},  // pptm
      {"application/vnd.ms-powerpoint.template.macroEnabled.main+xml", OoxmlKind::Presentation},      // potm
      {"application/vnd.ms-powerpoint.slideshow.macroEnabled.main+xml", OoxmlKind::Presentation},     // ppsm
      {"application/vnd.ms-excel.sheet.binary.macroEnabled.main", OoxmlKind::None},      // xlsb
  };
  for (const auto& c : cases) {
    const std::string types = "<Types><Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                              "<Override PartName=\"/main.xml\" ContentType=\"" + c.type + "\"/></Types>";
    EXPECT_EQ(extract::OoxmlKindOf(types), c.kind) << c.type;
  }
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
