#pragma once
// The formats this library reads, one row each, in the order detection tries them: signatures at
// the very start first (a zip or tar holding a PDF is no PDF); a zip is then told by its manifest,
// in the order of the ZipManifest rows; a compressed file holds a tar (Tar) or one file (its row).
//
//   DOCUMENT(format, name, recognised by, text reader, kinds of place)
//   ARCHIVE(format, name, recognised by, libarchive readers, kinds of place)
//
// The rows are expanded twice: without their text readers for detection and the archive reader
// (FormatTable.cpp), which the program runs, so that no document parser is linked into it; with
// them for the readers' dispatch (DocumentText.cpp), which the helper runs. Recognition tests are
// in FormatTable.cpp, text readers in DocumentParts.h.
#define EXTRACT_FORMAT_ROWS(DOCUMENT, ARCHIVE)                                                                              \
  DOCUMENT(Rtf,              "RTF",          BySignature(RtfStart),               FileText<ReadRtf>,              kWholeFile)          \
  ARCHIVE(Zip,               "zip",          BySignature(ZipStart),               ArchiveReaders::Zip,            kMember)             \
  ARCHIVE(SevenZip,          "7z",           BySignature(SevenZipStart),          ArchiveReaders::SevenZip,       kMember)             \
  ARCHIVE(Gzip,              "gzip",         ByDecompressing(GzipStart),          ArchiveReaders::Raw,            kMember)             \
  ARCHIVE(Bzip2,             "bzip2",        ByDecompressing(Bzip2Start),         ArchiveReaders::Raw,            kMember)             \
  ARCHIVE(Xz,                "xz",           ByDecompressing(XzStart),            ArchiveReaders::Raw,            kMember)             \
  ARCHIVE(Zstd,              "zstd",         ByDecompressing(ZstdStart),          ArchiveReaders::Raw,            kMember)             \
  ARCHIVE(Tar,               "tar",          BySignature(TarOrArStart),           ArchiveReaders::TarOrRaw,       kMember)             \
  DOCUMENT(Pdf,              "PDF",          BySignature(PdfNearStart),           ReadPdf,                        kPage)               \
  DOCUMENT(FlatOpenDocument, "flat ODF",     BySignature(FlatOpenDocumentRoot),   FileText<ReadFlatOpenDocument>, kWholeFile)          \
  DOCUMENT(OpenDocument,     "OpenDocument", ByZipManifest(OpenDocumentMimetype), ZipText<ReadOpenDocument>,      kSlide | kSheetCell) \
  DOCUMENT(Epub,             "EPUB",         ByZipManifest(EpubMimetype),         ZipText<ReadEpub>,              kWholeFile)          \
  DOCUMENT(OfficeOpenXml,    "Office XML",   ByZipManifest(OfficeContentTypes),   ZipText<ReadOfficeOpenXml>,     kSlide | kSheetCell)
