#pragma once
// The rows of the formats this library reads (FormatRows.h) as detection and the archive reader
// see them: how a file is recognised as it, whether it is a document or an archive, the
// libarchive readers of an archive, and the kinds of place its text or members stand at. A
// document's text reader is in its row too, and called by ReadDocumentText (DocumentText.h).
#include <cstdint>
#include <span>
#include <string_view>

#include "extract/ArchiveSource.h"
#include "extract/Format.h"

namespace extract {

class ZipMembers;

// What a zip says it is: its members, and its "mimetype" member (trailing white space removed;
// empty where there is none).
struct ZipManifest {
  const ZipMembers& members;
  std::string_view mimetype;
};

struct Recognition {
  enum class By : uint8_t {
    Nothing,        // Plain: what no row recognises
    Signature,      // the first bytes of the file (head)
    ZipManifest,    // a zip (the Zip row's signature) whose members say so (zip)
    Decompressing,  // the first bytes (head); decompressed, a tar or ar header at its start makes it a Tar
  };
  By by = By::Nothing;
  bool (*head)(std::string_view head) = nullptr;  // Signature, Decompressing: the first 4096 bytes or fewer
  bool (*zip)(const ZipManifest& zip) = nullptr;  // ZipManifest
};

enum class FormatKind : uint8_t { Plain, Document, Archive };

// The kinds of place (TextPlace) a format's streams stand at, or'ed; none: the file as a whole.
using PlaceKinds = uint8_t;
inline constexpr PlaceKinds kWholeFile = 0;
inline constexpr PlaceKinds kPage = 1;       // a PDF page
inline constexpr PlaceKinds kSlide = 2;      // a slide, and its speaker notes
inline constexpr PlaceKinds kSheetCell = 4;  // a sheet and the cell in it
inline constexpr PlaceKinds kMember = 8;     // a member of an archive

struct FormatRow {
  Format format;
  std::string_view name;
  Recognition recognition;
  FormatKind kind;
  ArchiveReaders members;  // an archive's: the libarchive readers that list its members
  PlaceKinds places;
};

// Every row but Plain's, in the order detection tries them.
std::span<const FormatRow> FormatRows();
// The row of a format; Plain's for Plain and for a value no row has (one sent by a peer).
const FormatRow& RowOf(Format format);

}  // namespace extract
