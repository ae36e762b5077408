#pragma once
// A fixture of each format of the format table (extract/FormatTable.h), for the tests that go
// through every row: a row without one fails them, so that a new format comes with its files.
#include <ostream>
#include <string>
#include <vector>

#include "RecordingSink.h"
#include "extract/FormatTable.h"

namespace extract {
// Test messages name a format.
inline void PrintTo(Format format, std::ostream* out) { *out << RowOf(format).name; }
}  // namespace extract

// Files of the format, relative to the fixtures; between them they give every kind of place the
// row names. Empty for a format with none here.
inline std::vector<std::string> FixturesOf(extract::Format format) {
  using extract::Format;
  switch (format) {
    case Format::Plain: return {"random.docx"};
    case Format::Pdf: return {"pdf/two-pages.pdf"};
    case Format::OpenDocument: return {"notes.odt", "sheet.ods", "slides.odp"};
    case Format::FlatOpenDocument: return {"flat.fodt"};
    case Format::OfficeOpenXml: return {"notes.docx", "book.xlsx", "slides.pptx"};
    case Format::Epub: return {"book.epub"};
    case Format::Rtf: return {"pandoc.rtf"};
    case Format::Zip: return {"archive.zip"};
    case Format::Tar: return {"archive.tar", "paket.deb"};
    case Format::SevenZip: return {"archive.7z"};
    case Format::Gzip: return {"brief.txt.gz"};
    case Format::Bzip2: return {"brief.txt.bz2"};
    case Format::Xz: return {"brief.txt.xz"};
    case Format::Zstd: return {"brief.txt.zst"};
  }
  return {};
}

// The kinds of place one stream stands at.
inline extract::PlaceKinds KindsOf(const extract::TextPlace& place) {
  extract::PlaceKinds kinds = extract::kWholeFile;
  if (place.Has(extract::PlaceKind::Page)) kinds |= extract::kPage;
  if (place.Has(extract::PlaceKind::Slide) || place.Has(extract::PlaceKind::Notes)) kinds |= extract::kSlide;
  if (place.Has(extract::PlaceKind::Sheet) || place.Has(extract::PlaceKind::Cell)) kinds |= extract::kSheetCell;
  if (place.InMember()) kinds |= extract::kMember;
  return kinds;
}

inline std::string FileBytes(const std::string& path) {
  OpenFile file(path);
  std::string bytes;
  char buffer[65536];
  for (off_t at = 0;;) {
    const ssize_t n = pread(file.Fd(), buffer, sizeof buffer, at);
    if (n <= 0) return bytes;
    bytes.append(buffer, static_cast<size_t>(n));
    at += n;
  }
}
