#pragma once
// Which kind of file a file is, told by its content (signature, container manifest) once its name
// has matched, not by its extension alone: a renamed .docx is still a document. What tells each
// format, and what reads it, is its row in FormatRows.h.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace extract {

enum class Format : uint8_t {
  Plain,             // none of the below: its bytes are searched as always
  Pdf,
  OpenDocument,      // odt, ods, odp (zip with a "mimetype" member)
  FlatOpenDocument,  // fodt, fods, fodp (one XML file)
  OfficeOpenXml,     // docx, xlsx, pptx and their macro and template variants
  Epub,
  Rtf,
  Zip,
  Tar,               // plain or compressed (gz, bz2, xz, zst)
  SevenZip,
  Gzip,              // a single compressed file
  Bzip2,
  Xz,
  Zstd,
};

bool IsDocument(Format format);
bool IsArchive(Format format);

// How many of a file's first bytes the format is told by (all of them where it has fewer).
inline constexpr size_t kFormatHeadBytes = 4096;

// The first bytes of a file (at least kFormatHeadBytes where it has them) decide; a zip is looked into through
// fd (read with pread, the file position is left alone) to tell documents from archives.
Format DetectFormat(int fd, std::string_view head);

// The format a file search reads a file as: DetectFormat's, or Plain where that is a document and
// documents are not read, or an archive and archives are not.
Format RecogniseFormat(int fd, std::string_view head, bool documents, bool archives);

}  // namespace extract
