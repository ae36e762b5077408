#pragma once
// The parts of format detection that need no descriptor: signatures in the first bytes, and what
// a zip's manifest says it is, each by the format rows (FormatRows.h).
#include <cstdint>
#include <string_view>

#include "extract/Format.h"

struct archive;

namespace extract {

class ZipMembers;

// By signature only, the first row whose signature matches: a zip ("PK\3\4") is Zip here (a
// document is told by its members), ar is Tar, a compressed file is Gzip, Bzip2, Xz or Zstd
// (whether it holds a tar is told by decompressing).
Format SniffHead(std::string_view head);

enum class OoxmlKind : uint8_t { None, Word, Sheet, Presentation };
// The kind of the main part that [Content_Types].xml names (binary workbooks are None).
OoxmlKind OoxmlKindOf(std::string_view contentTypes);

// The first ZipManifest row whose test the zip passes (OpenDocument, Epub, OfficeOpenXml), else Zip.
Format ZipFormat(const ZipMembers& members);

// Reads the first header of a (decompressed) stream opened for tar, ar or one raw file: true when
// it is a tar or ar member; false for one raw file, and for a stream that starts with the zero
// bytes that end a tar (a disk image), or cannot be read.
bool FirstHeaderIsArchive(archive* a);

}  // namespace extract
