/*
 * Holds the helpers the document readers share and maps a Format to its reader. XML parts are fed
 * piece by piece to an XmlTextJoiner, either from a zip member or from a file read with pread, and
 * are capped at kXmlPartBytes. ReadDocumentText expands the format table into a switch that calls
 * each document row's reader with fd and sink. FileText and ZipText adapt the text readers to that
 * call, opening ZipMembers where needed and wrapping the sink in a TextEmitter. PDF reading goes
 * through a function pointer that stays null until UsePdfReader sets it.
 */
#include "extract/DocumentText.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

#include "extract/DocumentParts.h"
#include "extract/FormatRows.h"

namespace extract {

ReadOutcome ParseXmlMember(const ZipMembers& members, std::string_view name, XmlHandler& handler, bool required) {
  if (!members.Has(name)) return required ? ReadOutcome::Damaged : ReadOutcome::Read;
  XmlTextJoiner joiner(handler);
  // A false from Feed ends the streaming early.
  MemberRead got = members.Stream(name, kXmlPartBytes, [&](std::string_view piece) { return joiner.Feed(piece, false); });
  switch (got) {
    case MemberRead::Read:
      // When the handler stopped the parse, the final flush is skipped and the part counts as
      // read, even if its XML is left unfinished.
      if (handler.Stopped()) return ReadOutcome::Read;
      // The final empty piece, marked as the last, lets the joiner finish and notice anything left
      // unclosed.
      joiner.Feed({}, true);
      return joiner.Damaged() ? ReadOutcome::Damaged : ReadOutcome::Read;
    case MemberRead::Missing: return required ? ReadOutcome::Damaged : ReadOutcome::Read;
    case MemberRead::Encrypted: return ReadOutcome::Encrypted;
    case MemberRead::TooLarge: return ReadOutcome::TooLarge;
    case MemberRead::Damaged: return ReadOutcome::Damaged;
  }
  // Reached only for a MemberRead value outside the listed cases.
  return ReadOutcome::Damaged;
}

ReadOutcome ParseXmlFile(int fd, XmlHandler& handler) {
  XmlTextJoiner joiner(handler);
  std::vector<char> buffer(64 * 1024);
  uint64_t offset = 0;
  for (;;) {
    // pread from offset 0 leaves the descriptor's file position alone.
    ssize_t n = pread(fd, buffer.data(), buffer.size(), static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ReadOutcome::Damaged;
    offset += static_cast<uint64_t>(n);
    // The cap is checked before the piece is fed. A file of exactly 256 MiB passes, but a read
    // that goes even one byte past it returns TooLarge without feeding that piece.
    if (offset > kXmlPartBytes) return ReadOutcome::TooLarge;
    // The read that returns 0 feeds an empty piece marked as last. A false from Feed stops at
    // once, without that final piece.
    if (!joiner.Feed(std::string_view(buffer.data(), static_cast<size_t>(n)), n == 0)) break;
    if (n == 0) break;
  }
  return joiner.Damaged() ? ReadOutcome::Damaged : ReadOutcome::Read;
}

bool SlurpMember(const ZipMembers& members, std::string_view name, std::string& out) {
  return members.Slurp(name, kXmlPartBytes, out) == MemberRead::Read;
}

TextPlace CellPlace(std::string_view sheet, std::string_view cell) {
  TextPlace place;
  // For example, an empty sheet with cell "B2" gives a place holding only the Cell step.
  if (!sheet.empty()) place.Append(PlaceStep::Sheet(sheet));
  if (!cell.empty()) place.Append(PlaceStep::Cell(cell));
  return place;
}

std::string ResolvePartName(std::string_view folder, std::string_view target) {
  std::string path;
  // A leading slash roots the target at the container, so the folder is ignored.
  if (!target.empty() && target.front() == '/') {
    target.remove_prefix(1);
  } else {
    path = folder;
  }
  while (!target.empty()) {
    size_t slash = target.find('/');
    std::string_view step = target.substr(0, slash);
    target = slash == std::string_view::npos ? std::string_view() : target.substr(slash + 1);
    // Empty steps from doubled slashes and "." steps are dropped.
    if (step.empty() || step == ".") continue;
    if (step == "..") {
      // The trailing slash is removed first so rfind finds the parent's slash. For example, folder
      // "word/" with target "../media/x" goes "word/" → "word" → "", then "media/", then
      // "media/x". A ".." at the root leaves the path empty.
      if (!path.empty()) path.pop_back();
      size_t up = path.rfind('/');
      path.resize(up == std::string::npos ? 0 : up + 1);
      continue;
    }
    path.append(step);
    // A slash is added after every step but a final one. A target that ends in "/" still keeps its
    // trailing slash.
    if (!target.empty() || slash != std::string_view::npos) path.push_back('/');
  }
  return path;
}

namespace {

PdfTextReader pdfReader = nullptr;

// The text readers write through a TextEmitter; a reading the sink stopped was read.
template <typename Read>
ReadOutcome Emitted(ContentSink& sink, Read read) {
  TextEmitter out(sink);
  const ReadOutcome outcome = read(out);
  out.End();
  // End is called whatever the reader returned. A stop by the sink counts as Read, since the sink
  // has already decided.
  return out.Stopped() ? ReadOutcome::Read : outcome;
}

// The reader is a template argument, so each row gets a function with the (fd, sink) shape that
// the DOCUMENT case calls.
template <ReadOutcome (*Read)(int, TextEmitter&)>
ReadOutcome FileText(int fd, ContentSink& sink) {
  return Emitted(sink, [fd](TextEmitter& out) { return Read(fd, out); });
}

template <ReadOutcome (*Read)(const ZipMembers&, TextEmitter&)>
ReadOutcome ZipText(int fd, ContentSink& sink) {
  ZipMembers members(fd);
  // A container whose members cannot be listed is Damaged, and nothing reaches the sink.
  if (!members.Ok()) return ReadOutcome::Damaged;
  return Emitted(sink, [&members](TextEmitter& out) { return Read(members, out); });
}

}  // namespace

void UsePdfReader(PdfTextReader reader) { pdfReader = reader; }

ReadOutcome ReadPdf(int fd, ContentSink& sink) {
  return pdfReader ? pdfReader(fd, TextPlace{}, sink) : ReadOutcome::NotOurs;
}

ReadOutcome ReadDocumentText(int fd, Format format, ContentSink& sink) {
  // Each document row's reader.
#define DOCUMENT(name, label, recognised, reader, places) \
  case Format::name:                                      \
    return reader(fd, sink);
#define ARCHIVE(...)
  switch (format) {
    EXTRACT_FORMAT_ROWS(DOCUMENT, ARCHIVE)
    default:
      return ReadOutcome::NotOurs;
  }
#undef DOCUMENT
#undef ARCHIVE
}

}  // namespace extract
