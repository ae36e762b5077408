/*
 * Tests format detection. DetectFormat judges from the descriptor and the file's first bytes, and
 * OoxmlKindOf tells an Office package's kind from the content type its [Content_Types].xml gives
 * the main part. RecogniseFormat answers as DetectFormat does, but gives Plain unless the
 * documents or archives switch is on for that class. Compressed tars count as Tar, while a single
 * compressed file keeps its compression format. The last test walks every fixture and requires
 * RecogniseFormat to agree with DetectFormat, IsDocument and IsArchive in all four switch
 * combinations.
 */
#include "extract/Format.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "FormatFixtures.h"
#include "RecordingSink.h"
#include "extract/FormatSniff.h"
#include "tests/common/TestDir.h"

namespace {

using extract::Format;

// The failed open is reported, but detection still runs on the descriptor as it is.
Format DetectFile(const std::string& path) {
  OpenFile file(path);
  EXPECT_GE(file.Fd(), 0) << path;
  return extract::DetectFormat(file.Fd(), file.Head());
}

// Compressed tars and paket.deb are expected as Tar, while brief.txt.gz and abbild.img.xz keep
// their compression format; random.docx is Plain whatever its name says.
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

// The PDF signature is still found after 600 spaces. A flat OpenDocument needs the office:document
// root, so office:document-content is Plain. A zip signature in mid-text is Plain, and the bare
// "BZ" is Plain.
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
  // Prefixes shared by the standard content types; the macro-enabled ones are written out in full.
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

// The offset is set to 17 before detection and must still be 17 after it, so a caller's file
// position is left unchanged.
TEST(DetectFormat, LeavesTheFilePositionAlone) {
  OpenFile file(Fixture("archive.tar.gz"));
  ASSERT_EQ(lseek(file.Fd(), 17, SEEK_SET), 17);
  EXPECT_EQ(extract::DetectFormat(file.Fd(), file.Head()), Format::Tar);
  EXPECT_EQ(lseek(file.Fd(), 0, SEEK_CUR), 17);
}

// The six document formats count as documents and never as archives, and Plain is neither.
TEST(DetectFormat, DocumentsAreNeverArchives) {
  for (Format f : {Format::Pdf, Format::OpenDocument, Format::FlatOpenDocument, Format::OfficeOpenXml,
                   Format::Epub, Format::Rtf}) {
    EXPECT_TRUE(extract::IsDocument(f));
    EXPECT_FALSE(extract::IsArchive(f));
  }
  EXPECT_FALSE(extract::IsDocument(Format::Plain));
  EXPECT_FALSE(extract::IsArchive(Format::Plain));
}

// A file search reads a document only with documents on, an archive only with archives on.
TEST(RecogniseFormat, WhatTheSearchReads) {
  // notes.docx is a zip, yet with only archives on it is Plain; brief.txt.xz needs archives on.
  struct Case {
    const char* file;
    bool documents;
    bool archives;
    Format format;
  } cases[] = {
      {"notes.docx", true, false, Format::OfficeOpenXml},
      {"notes.docx", false, true, Format::Plain},  // a zip all the same, but a document
      {"notes.docx", false, false, Format::Plain},
      {"pdf/two-pages.pdf", true, true, Format::Pdf},
      {"pdf/two-pages.pdf", false, true, Format::Plain},
      {"archive.zip", false, true, Format::Zip},
      {"archive.zip", true, false, Format::Plain},
      {"archive.tar.gz", false, true, Format::Tar},
      {"archive.tar.gz", true, false, Format::Plain},
      {"brief.txt.xz", true, true, Format::Xz},
      {"brief.txt.xz", true, false, Format::Plain},
      {"paket.deb", false, true, Format::Tar},
      {"random.docx", true, true, Format::Plain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.documents ? " documents" : "") + (c.archives ? " archives" : ""));
    OpenFile file(Fixture(c.file));
    EXPECT_EQ(extract::RecogniseFormat(file.Fd(), file.Head(), c.documents, c.archives), c.format);
  }
}

// Whatever it leaves out on the way, it answers as DetectFormat and the two switches do, for every
// fixture there is.
TEST(RecogniseFormat, IsDetectFormatWithTheSwitches) {
  // EXTRACT_FIXTURES is walked recursively, and directories and other non-regular entries are
  // skipped.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(EXTRACT_FIXTURES)) {
    if (!entry.is_regular_file()) continue;
    SCOPED_TRACE(entry.path().string());
    OpenFile file(entry.path().string());
    const std::string head = file.Head();
    const Format detected = extract::DetectFormat(file.Fd(), head);
    for (bool documents : {false, true}) {
      for (bool archives : {false, true}) {
        // Example: notes.docx is detected as OfficeOpenXml, so with documents off and archives on
        // the expected answer is Plain.
        const bool read = (documents && extract::IsDocument(detected)) || (archives && extract::IsArchive(detected));
        EXPECT_EQ(extract::RecogniseFormat(file.Fd(), head, documents, archives), read ? detected : Format::Plain)
            << documents << archives;
      }
    }
  }
}

}  // namespace
