/*
 * Holds the test that recognises each format and builds the detection table from the format rows.
 * Signature tests look only at a file's first bytes. Manifest tests look at a zip's members and
 * its mimetype. The By… helpers wrap each test in a Recognition. Expanding EXTRACT_FORMAT_ROWS
 * with DOCUMENT and ARCHIVE gives the constexpr array kRows, in row order and without text
 * readers. FormatRows hands out that array, and RowOf searches it, falling back to a separate
 * Plain row.
 */
#include "extract/FormatTable.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "extract/FormatRows.h"
#include "extract/FormatSniff.h"
#include "extract/ZipMembers.h"

namespace extract {
namespace {

// substr clamps to the view's size, so a head shorter than the prefix compares unequal instead of
// throwing.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Characters are cast to unsigned char before tolower, because a negative char value is undefined
// behaviour there.
bool ContainsNoCase(std::string_view hay, std::string_view needle) {
  return std::search(hay.begin(), hay.end(), needle.begin(), needle.end(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         }) != hay.end();
}

// --- Signatures ---------------------------------------------------------------------------------

bool RtfStart(std::string_view head) { return StartsWith(head, "{\\rtf"); }
// Only the opening bytes are compared, so a document held in a zip also matches here; ZipFormat
// tells it apart later.
bool ZipStart(std::string_view head) { return StartsWith(head, "PK\x03\x04"); }
// The length is given explicitly so the comparison uses exactly these six bytes, whatever they
// contain.
bool SevenZipStart(std::string_view head) { return StartsWith(head, std::string_view("7z\xBC\xAF\x27\x1C", 6)); }
// Two bytes are enough; whether the stream holds a tar is told later, by decompressing.
bool GzipStart(std::string_view head) { return StartsWith(head, "\x1F\x8B"); }
bool Bzip2Start(std::string_view head) {
  // StartsWith only proves three bytes, so the size check must come before head[3] is read; the
  // fourth byte must be a digit from 1 to 9.
  return StartsWith(head, "BZh") && head.size() >= 4 && head[3] >= '1' && head[3] <= '9';
}
// The literal is split after the hex escape so the next character is not read as part of the
// escape; the explicit length 6 keeps the embedded zero byte in the comparison.
bool XzStart(std::string_view head) { return StartsWith(head, std::string_view("\xFD" "7zXZ\0", 6)); }
// A fixed four-byte prefix; as with gzip, a tar inside is found by decompressing.
bool ZstdStart(std::string_view head) { return StartsWith(head, "\x28\xB5\x2F\xFD"); }
// ar (Debian packages, static libraries) is read as tar is.
bool TarOrArStart(std::string_view head) {
  // The size check is needed because substr throws when its start is past the end; 262 bytes make
  // sure the five bytes at 257 exist.
  return (head.size() >= 262 && head.substr(257, 5) == "ustar") || StartsWith(head, "!<arch>\n");
}
// Only the first 1024 bytes are searched, and the signature may start anywhere in them; substr
// clamps when the head is shorter.
bool PdfNearStart(std::string_view head) { return head.substr(0, 1024).find("%PDF-") != std::string_view::npos; }

// A flat OpenDocument file has <office:document ...> as its root (not <office:document-content>,
// which is content.xml on its own).
bool FlatOpenDocumentRoot(std::string_view head) {
  // The head may hold leading white space and a byte order mark. After them it must start with
  // '<', for example an XML declaration, and the tag may come later.
  head = head.substr(0, 4096);
  size_t start = head.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return false;
  std::string_view rest = head.substr(start);
  if (StartsWith(rest, "\xEF\xBB\xBF")) rest.remove_prefix(3);
  if (!StartsWith(rest, "<")) return false;
  constexpr std::string_view tag = "<office:document";
  size_t at = rest.find(tag);
  // If the tag ends exactly at the end of the head, the next character cannot be checked, so the
  // head is rejected.
  if (at == std::string_view::npos || at + tag.size() >= rest.size()) return false;
  // Only white space or '>' may follow, so "<office:document-content" (next character '-') is
  // rejected.
  char next = rest[at + tag.size()];
  return next == ' ' || next == '>' || next == '\t' || next == '\r' || next == '\n';
}

// --- Zip manifests ------------------------------------------------------------------------------

bool OpenDocumentMimetype(const ZipManifest& zip) {
  return StartsWith(zip.mimetype, "application/vnd.oasis.opendocument.");
}
bool EpubMimetype(const ZipManifest& zip) {
  // Both are required: the mimetype alone is not enough without the container member.
  return zip.mimetype == "application/epub+zip" && zip.members.Has("META-INF/container.xml");
}
bool OfficeContentTypes(const ZipManifest& zip) {
  // [Content_Types].xml is read up to 1 << 20 = 1,048,576 bytes. Any result other than Read fails
  // the test, and so does a kind of None; the zip then stays Zip.
  std::string types;
  return zip.members.Has("[Content_Types].xml") &&
         zip.members.Slurp("[Content_Types].xml", 1 << 20, types) == MemberRead::Read &&
         OoxmlKindOf(types) != OoxmlKind::None;
}

// These are constexpr so that kRows can be built at compile time; each sets only the function
// pointer its By uses.
constexpr Recognition BySignature(bool (*head)(std::string_view)) { return {Recognition::By::Signature, head, nullptr}; }
constexpr Recognition ByDecompressing(bool (*head)(std::string_view)) {
  return {Recognition::By::Decompressing, head, nullptr};
}
constexpr Recognition ByZipManifest(bool (*zip)(const ZipManifest&)) {
  return {Recognition::By::ZipManifest, nullptr, zip};
}

// The rows without their text readers.
#define DOCUMENT(format, name, recognised, reader, places) \
  {Format::format, name, recognised, FormatKind::Document, ArchiveReaders::Raw, places},
// A document row has no libarchive readers, so the DOCUMENT expansion above fills in
// ArchiveReaders::Raw and drops the text reader.
#define ARCHIVE(format, name, recognised, readers, places) \
  {Format::format, name, recognised, FormatKind::Archive, readers, places},
// Rows keep the macro's order, and detection relies on it: start signatures come before zip
// manifests.
constexpr FormatRow kRows[] = {EXTRACT_FORMAT_ROWS(DOCUMENT, ARCHIVE)};
#undef DOCUMENT
#undef ARCHIVE

// Has an empty Recognition (By::Nothing) and is not in kRows, so FormatRows never lists it.
constexpr FormatRow kPlain{Format::Plain, "plain", {}, FormatKind::Plain, ArchiveReaders::Raw, kWholeFile};

}  // namespace

// For each ".main+xml", the nearest preceding quote opens the ContentType value. Word names are
// tested first, then sheet, then presentation. For example, "…wordprocessingml.document.main+xml"
// gives Word.
OoxmlKind OoxmlKindOf(std::string_view types) {
  // Each ContentType="..." of a main part ends in "main+xml".
  constexpr std::string_view mainSuffix = ".main+xml";
  // The search resumes after the suffix, so a value with no quote before it is skipped without
  // looping forever.
  for (size_t at = 0; (at = types.find(mainSuffix, at)) != std::string_view::npos; at += mainSuffix.size()) {
    size_t open = types.find_last_of("\"'", at);
    if (open == std::string_view::npos) continue;
    std::string_view type = types.substr(open + 1, at + mainSuffix.size() - open - 1);
    if (ContainsNoCase(type, "wordprocessingml") || ContainsNoCase(type, "ms-word.")) return OoxmlKind::Word;
    if (ContainsNoCase(type, "spreadsheetml") || ContainsNoCase(type, "ms-excel.sheet.macroenabled") ||
        ContainsNoCase(type, "ms-excel.template.macroenabled"))
      return OoxmlKind::Sheet;
    if (ContainsNoCase(type, "presentationml") || ContainsNoCase(type, "ms-powerpoint."))
      return OoxmlKind::Presentation;
  }
  return OoxmlKind::None;
}

// The span views the static array, so it stays valid for the whole program.
std::span<const FormatRow> FormatRows() { return kRows; }

// Linear search; any Format value with no row, such as one cast from an out-of-range byte, gets
// kPlain.
const FormatRow& RowOf(Format format) {
  for (const FormatRow& row : kRows)
    if (row.format == format) return row;
  return kPlain;
}

}  // namespace extract
