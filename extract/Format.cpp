#include "extract/Format.h"

#include <archive.h>
#include <archive_entry.h>

#include <cctype>
#include <string>

#include "extract/ArchiveSource.h"
#include "extract/FormatSniff.h"
#include "extract/FormatTable.h"
#include "extract/ZipMembers.h"

namespace extract {

bool IsDocument(Format format) { return RowOf(format).kind == FormatKind::Document; }

bool IsArchive(Format format) { return RowOf(format).kind == FormatKind::Archive; }

Format SniffHead(std::string_view head) {
  for (const FormatRow& row : FormatRows())
    if (row.recognition.head && row.recognition.head(head)) return row.format;
  return Format::Plain;
}

Format ZipFormat(const ZipMembers& members) {
  if (!members.Ok()) return Format::Zip;
  std::string mimetype;
  if (!members.Has("mimetype") || members.Slurp("mimetype", 256, mimetype) != MemberRead::Read) mimetype.clear();
  while (!mimetype.empty() && std::isspace(static_cast<unsigned char>(mimetype.back()))) mimetype.pop_back();
  const ZipManifest zip{members, mimetype};
  for (const FormatRow& row : FormatRows())
    if (row.recognition.by == Recognition::By::ZipManifest && row.recognition.zip(zip)) return row.format;
  return Format::Zip;
}

bool FirstHeaderIsArchive(archive* a) {
  archive_entry* entry = nullptr;
  const int rc = archive_read_next_header(a, &entry);
  // An end mark at once is what zero bytes read as: a disk image, never an empty tar.
  if (rc != ARCHIVE_OK && rc != ARCHIVE_WARN) return false;
  return archive_format(a) != ARCHIVE_FORMAT_RAW;
}

namespace {

// What the first bytes alone cannot tell: a zip's manifest, a tar inside a compressed file (one
// whose first decompressed bytes read as a tar or ar header).
Format LookInside(Format sniffed, int fd) {
  if (sniffed == Format::Zip) return ZipFormat(ZipMembers(fd));
  if (RowOf(sniffed).recognition.by != Recognition::By::Decompressing) return sniffed;
  auto source = ArchiveSource::OnFd(fd, ArchiveReaders::TarOrRaw);
  return source && FirstHeaderIsArchive(source->Get()) ? Format::Tar : sniffed;
}

}  // namespace

Format DetectFormat(int fd, std::string_view head) { return LookInside(SniffHead(head), fd); }

Format RecogniseFormat(int fd, std::string_view head, bool documents, bool archives) {
  if (!documents && !archives) return Format::Plain;
  const Format sniffed = SniffHead(head);
  // A compressed file is an archive whatever it holds: it need not be decompressed to say Plain.
  if (!archives && RowOf(sniffed).recognition.by == Recognition::By::Decompressing) return Format::Plain;
  const Format format = LookInside(sniffed, fd);
  if ((documents && IsDocument(format)) || (archives && IsArchive(format))) return format;
  return Format::Plain;
}

}  // namespace extract
