#include "extract/Format.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "extract/ArchiveSource.h"
#include "extract/FormatSniff.h"
#include "extract/ZipMembers.h"

namespace extract {
namespace {

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool ContainsNoCase(std::string_view hay, std::string_view needle) {
  return std::search(hay.begin(), hay.end(), needle.begin(), needle.end(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         }) != hay.end();
}

// A flat OpenDocument file has <office:document ...> as its root (not <office:document-content>,
// which is content.xml on its own).
bool IsFlatOpenDocument(std::string_view head) {
  size_t start = head.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return false;
  std::string_view rest = head.substr(start);
  if (StartsWith(rest, "\xEF\xBB\xBF")) rest.remove_prefix(3);
  if (!StartsWith(rest, "<")) return false;
  constexpr std::string_view tag = "<office:document";
  size_t at = rest.find(tag);
  if (at == std::string_view::npos || at + tag.size() >= rest.size()) return false;
  char next = rest[at + tag.size()];
  return next == ' ' || next == '>' || next == '\t' || next == '\r' || next == '\n';
}

}  // namespace

bool IsDocument(Format format) {
  switch (format) {
    case Format::Pdf:
    case Format::OpenDocument:
    case Format::FlatOpenDocument:
    case Format::OfficeOpenXml:
    case Format::Epub:
    case Format::Rtf:
      return true;
    default:
      return false;
  }
}

bool IsArchive(Format format) {
  switch (format) {
    case Format::Zip:
    case Format::Tar:
    case Format::SevenZip:
    case Format::Gzip:
    case Format::Bzip2:
    case Format::Xz:
    case Format::Zstd:
      return true;
    default:
      return false;
  }
}

Format SniffHead(std::string_view head) {
  if (StartsWith(head, "{\\rtf")) return Format::Rtf;
  if (StartsWith(head, "PK\x03\x04")) return Format::Zip;
  if (StartsWith(head, std::string_view("7z\xBC\xAF\x27\x1C", 6))) return Format::SevenZip;
  if (StartsWith(head, "\x1F\x8B")) return Format::Gzip;
  if (StartsWith(head, "BZh") && head.size() >= 4 && head[3] >= '1' && head[3] <= '9') return Format::Bzip2;
  if (StartsWith(head, std::string_view("\xFD" "7zXZ\0", 6))) return Format::Xz;
  if (StartsWith(head, "\x28\xB5\x2F\xFD")) return Format::Zstd;
  if (head.size() >= 262 && head.substr(257, 5) == "ustar") return Format::Tar;
  // ar (Debian packages, static libraries) is read as tar is.
  if (StartsWith(head, "!<arch>\n")) return Format::Tar;
  // Signatures at the very start come first: a zip or tar holding a PDF is no PDF.
  if (head.substr(0, 1024).find("%PDF-") != std::string_view::npos) return Format::Pdf;
  if (IsFlatOpenDocument(head.substr(0, 4096))) return Format::FlatOpenDocument;
  return Format::Plain;
}

OoxmlKind OoxmlKindOf(std::string_view types) {
  // Each ContentType="..." of a main part ends in "main+xml".
  constexpr std::string_view mainSuffix = ".main+xml";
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

Format ZipFormat(const ZipMembers& members) {
  if (!members.Ok()) return Format::Zip;
  std::string value;
  if (members.Has("mimetype") && members.Slurp("mimetype", 256, value) == MemberRead::Read) {
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.pop_back();
    if (StartsWith(value, "application/vnd.oasis.opendocument.")) return Format::OpenDocument;
    if (value == "application/epub+zip" && members.Has("META-INF/container.xml")) return Format::Epub;
  }
  if (members.Has("[Content_Types].xml") &&
      members.Slurp("[Content_Types].xml", 1 << 20, value) == MemberRead::Read &&
      OoxmlKindOf(value) != OoxmlKind::None)
    return Format::OfficeOpenXml;
  return Format::Zip;
}

bool FirstHeaderIsArchive(archive* a) {
  archive_entry* entry = nullptr;
  const int rc = archive_read_next_header(a, &entry);
  // An end mark at once is what zero bytes read as: a disk image, never an empty tar.
  if (rc != ARCHIVE_OK && rc != ARCHIVE_WARN) return false;
  return archive_format(a) != ARCHIVE_FORMAT_RAW;
}

Format DetectFormat(int fd, std::string_view head) {
  Format format = SniffHead(head);
  switch (format) {
    case Format::Zip:
      return ZipFormat(ZipMembers(fd));
    case Format::Gzip:
    case Format::Bzip2:
    case Format::Xz:
    case Format::Zstd: {
      // A compressed file holds a tar (or ar) when its first decompressed bytes read as a header.
      auto source = ArchiveSource::OnFd(fd, ArchiveReaders::TarOrRaw);
      return source && FirstHeaderIsArchive(source->Get()) ? Format::Tar : format;
    }
    default:
      return format;
  }
}

}  // namespace extract
