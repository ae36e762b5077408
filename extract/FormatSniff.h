#pragma once
// The parts of format detection that need no descriptor: signatures in the first bytes, and what
// a zip's manifest says it is.
#include <cstdint>
#include <string_view>

#include "extract/Format.h"

namespace extract {

class ZipMembers;

// By signature only: a zip ("PK\3\4") is Zip here (a document is told by its members), a
// compressed file is Gzip, Bzip2, Xz or Zstd (whether it holds a tar is told by decompressing).
Format SniffHead(std::string_view head);

enum class OoxmlKind : uint8_t { None, Word, Sheet, Presentation };
// The kind of the main part that [Content_Types].xml names (binary workbooks are None).
OoxmlKind OoxmlKindOf(std::string_view contentTypes);

// OpenDocument, OfficeOpenXml, Epub or Zip.
Format ZipFormat(const ZipMembers& members);

}  // namespace extract
