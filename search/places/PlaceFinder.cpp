/*
 * Finds where the hits of one file lie and streams them to a sink. Find opens and checks the file,
 * FindListed reuses the listing's descriptor, and both go through FindIn. FindIn reads pieces of
 * pieceSize bytes behind a carried tail of Keep() bytes and hands each region to a HitWalk that
 * drives the trackers. Documents whose text may be searched go through FindExtracted first;
 * otherwise extraction is tried only when the bytes gave no place. One PlaceOutlet per file counts
 * places and stops every loop, and because State's buffer and head are reused, two calls on one
 * PlaceFinder must not run at once.
 */
#include "search/places/PlaceFinder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "platform/core/DirSearch.h"
#include "platform/core/PathSplit.h"
#include "search/index/IndexedExtraction.h"
#include "search/places/HitWalk.h"
#include "search/places/LineCut.h"
#include "search/places/LineTracker.h"
#include "search/places/PlaceOutlet.h"
#include "search/places/StreamPlaces.h"
#include "search/places/VisibleText.h"

namespace places {

namespace {

// Closes the descriptor at scope end; -1 means nothing to close, so a guard can exist before any
// descriptor does, as the folder guard in OpenRegular does.
struct FdCloser {
  int fd;
  ~FdCloser() {
    if (fd >= 0) close(fd);
  }
};

// Opened as the content check opens: only regular files, and where the walk saw a regular file
// without following a link put in its place since. A path too long for one call is looked up in
// its opened folder. -1 when there is nothing to read.
int OpenRegular(const dirreader::FoundEntry& entry, struct stat& st) {
  // A path ending in a separator, a folder or an entry of kind Other gives -1 before any system
  // call.
  const std::string& path = entry.path;
  if (path.empty() || path.back() == platform::kPathSeparator || entry.IsFolder() ||
      entry.kind == dirreader::EntryKind::Other)
    return -1;
  int at = AT_FDCWD;
  const char* name = path.c_str();
  FdCloser folder{-1};
  // With PATH_MAX bytes or more, the parent folder is opened and name points at the part after the
  // last separator, inside path itself, so openat and fstatat resolve it relative to that folder.
  if (path.size() >= PATH_MAX) {
    folder.fd = platform::OpenFolder(std::string(platform::ParentFolder(path)));
    if (folder.fd < 0) return -1;
    at = folder.fd;
    name = path.c_str() + (path.size() - platform::AfterLastSeparator(path).size());
  }
  constexpr int kOpenFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = -1;
  // O_NOFOLLOW refuses a link that now stands where the walk saw a regular file; ELOOP falls
  // through to the check below, which follows the link only to a regular file, and any other
  // failure gives -1.
  if (entry.KnownRegular()) {
    fd = openat(at, name, kOpenFlags | O_NOFOLLOW);
    if (fd < 0 && errno != ELOOP) return -1;
  }
  if (fd < 0) {
    // A FIFO or a device is never opened: it could block or do anything.
    if (fstatat(at, name, &st, 0) != 0 || !S_ISREG(st.st_mode)) return -1;
    fd = openat(at, name, kOpenFlags);
    if (fd < 0) return -1;
  }
  // The check is repeated on what was actually opened, since the path may change between fstatat
  // and openat; st then holds the opened file's status, which Find compares with the entry.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

// A read that retries on EINTR and gives up non-blocking mode where a file system takes it
// literally; -1 on failure.
ssize_t ReadSome(int fd, unsigned char* data, size_t ask) {
  // O_NONBLOCK was set at open; the first EAGAIN clears it and retries, and an EAGAIN after that,
  // or any other error but EINTR, gives -1.
  bool blocking = false;
  for (;;) {
    const ssize_t got = read(fd, data, ask);
    if (got >= 0) return got;
    if (errno == EINTR) continue;
    if (errno == EAGAIN && !blocking) {
      const int flags = fcntl(fd, F_GETFL);
      blocking = flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
      if (blocking) continue;
    }
    return -1;
  }
}

}  // namespace

// search, mode, options and extraction are fixed at construction; buffer and head are reused by
// every call so each file does not allocate anew.
struct PlaceFinder::State {
  PreparedSearch search;
  TextMode mode;
  PlaceOptions options;
  PreparedExtraction extraction;
  extract::DocumentReader* documents = nullptr;
  std::vector<unsigned char> buffer;
  std::string head;
};

PlaceFinder::PlaceFinder(const SearchCriteria& criteria, TextMode mode, PlaceOptions options)
    : PlaceFinder(PrepareSearch(criteria.forms), mode, options, PrepareExtraction(criteria, {})) {}

PlaceFinder::PlaceFinder(PreparedSearch search, TextMode mode, PlaceOptions options, PreparedExtraction extraction)
    : m_state(new State{std::move(search), mode, options, std::move(extraction), nullptr, {}, {}}) {
  // A pieceSize of 0 becomes 1, so every read asks for at least one byte.
  m_state->options.pieceSize = std::max<size_t>(m_state->options.pieceSize, 1);
}

PlaceFinder::~PlaceFinder() { delete m_state; }

void PlaceFinder::SetDocumentReader(extract::DocumentReader* reader) { m_state->documents = reader; }

PlaceOutcome PlaceFinder::Find(const dirreader::FoundEntry& entry, PlaceSink& sink, const std::atomic<bool>* cancel,
                               const HitStart& start) {
  struct stat st;
  const int fd = OpenRegular(entry, st);
  if (fd < 0) return PlaceOutcome::Unreadable;
  FdCloser closer{fd};
  // Size and modification time to the nanosecond must equal what the walk saw, else the file is
  // Changed and nothing is read.
  if (entry.status) {
    const platform::EntryStatus now = platform::EntryStatus::Of(st);
    if (now.size != entry.status->size || now.mtimeSec != entry.status->mtimeSec ||
        now.mtimeNsec != entry.status->mtimeNsec)
      return PlaceOutcome::Changed;
  }
  // The opened file's size is the read limit; FindIn lowers it if the file shrinks.
  return FindIn(fd, static_cast<uint64_t>(st.st_size), std::nullopt, entry.path, sink, cancel, start);
}

PlaceOutcome PlaceFinder::FindListed(const ListedFile& file, const std::string& path, PlaceSink& sink,
                                     const std::atomic<bool>* cancel) {
  return FindIn(file.fd, file.size, file.format, path, sink, cancel, file.start);
}

PlaceOutcome PlaceFinder::FindExtractedListed(const ListedFile& file, const std::string& path, PlaceSink& sink,
                                              const std::atomic<bool>* cancel, extract::ReadOutcome& read) {
  read = extract::ReadOutcome::NotOurs;
  State& s = *m_state;
  // Without a byte search, an extraction or a recognised format there is nothing to read, and read
  // stays NotOurs.
  if (!s.search || s.search->Empty() || !s.extraction || !file.format) return PlaceOutcome::Done;
  PlaceOutlet outlet(sink, s.options.mostPlaces);
  return FindExtracted(file.fd, *file.format, path, outlet, cancel, &read);
}

PlaceOutcome PlaceFinder::FindIn(int fd, uint64_t size, std::optional<extract::Format> format, const std::string& path,
                                 PlaceSink& sink, const std::atomic<bool>* cancel, const HitStart& start) {
  State& s = *m_state;
  if (!s.search || s.search->Empty()) return PlaceOutcome::Done;

  PlaceOutlet outlet(sink, s.options.mostPlaces);
  // A document whose text holds hits shows them there, also where its bytes hold them too (the
  // code of an RTF is no place a person reads); its bytes only where its text has none.
  const bool documentText = s.extraction && s.extraction->options.documents && s.extraction->text &&
                            !s.extraction->text->Empty() && s.documents;
  // The format is recognised here only when document text may be searched and the listing gave
  // none; otherwise not before extraction is needed.
  if (documentText && !format) format = RecogniseFormatOf(fd);
  const bool textFirst = documentText && extract::IsDocument(*format);
  if (textFirst) {
    const PlaceOutcome text = FindExtracted(fd, *format, path, outlet, cancel);
    // Once the text gives any place, or the search is cancelled, the bytes are not read; with
    // none, the bytes are searched and textFirst keeps the text from being read again at the end.
    if (text == PlaceOutcome::Cancelled || outlet.Any()) return text;
  }
  std::vector<std::unique_ptr<HitTracker>> trackers = TrackersFor(s.mode, s.options, outlet);
  const uint64_t bytesWithoutHit = start.bytesWithoutHit;
  // Normal text is read from the line start the content check gave: it counted the lines before.
  const bool fromLineStart = s.mode == TextMode::Normal && start.from.offset > 0 &&
                             start.from.offset <= bytesWithoutHit && start.from.offset < size;
  uint64_t pos = fromLineStart ? start.from.offset : 0;
  // The descriptor may stand anywhere: the listing or a reader of documents has read from it.
  if (lseek(fd, static_cast<off_t>(pos), SEEK_SET) != static_cast<off_t>(pos)) return PlaceOutcome::Unreadable;
  // StartAt makes the line tracker count from start.from.line instead of from the file's start.
  if (fromLineStart) static_cast<LineTracker&>(*trackers[0]).StartAt(start.from.offset, start.from.line);
  HitWalk walk(*s.search, trackers, outlet, pos, bytesWithoutHit);

  // The buffer holds keep bytes for the carried tail, then piece bytes for each read; data points
  // past the tail, so tail and new bytes form one region without copying the new bytes.
  const size_t keep = walk.Keep();
  const size_t piece = s.options.pieceSize;
  try {
    s.buffer.resize(keep + piece);
  } catch (const std::bad_alloc&) {
    // A failed allocation is reported as Unreadable instead of escaping Find.
    return PlaceOutcome::Unreadable;
  }
  unsigned char* data = s.buffer.data() + keep;

  uint64_t limit = size;
  // The size is checked again once per kChunkSize bytes read.
  uint64_t nextSizeCheck = pos + ScannerOptions::kChunkSize;
  size_t carry = 0;
  for (bool end = false; !end && !outlet.Stopped();) {
    if (cancel && cancel->load(std::memory_order_relaxed)) return PlaceOutcome::Cancelled;
    size_t got = 0;
    if (pos >= nextSizeCheck) {
      // As the content check does: a file that shrank is read to its new end.
      struct stat now;
      if (fstat(fd, &now) == 0 && static_cast<uint64_t>(now.st_size) < limit) limit = static_cast<uint64_t>(now.st_size);
      nextSizeCheck += ScannerOptions::kChunkSize;
    }
    if (pos < limit) {
      const ssize_t r = ReadSome(fd, data, static_cast<size_t>(std::min<uint64_t>(piece, limit - pos)));
      if (r > 0) got = static_cast<size_t>(r);
    }
    // The region is the last when a read gave nothing (end of file or error) or reached the limit,
    // so hits ending at the end are given.
    end = got == 0 || pos + got >= limit;
    const unsigned char* region = data - carry;
    const size_t regionSize = carry + got;
    // pos - carry is the file offset of region[0]; with keep 8 and a first read of 256 bytes, the
    // next region starts at offset 248.
    walk.Piece(region, regionSize, carry, pos - carry, end);
    pos += got;
    if (outlet.Stopped()) break;
    // Only the last keep bytes move in front of data, so a hit across a piece border is found
    // whole and once; the areas can overlap when regionSize is small, hence memmove.
    carry = std::min(regionSize, keep);
    std::memmove(data - carry, region + regionSize - carry, carry);
  }
  walk.Finish();
  // Extraction follows only when the bytes gave no place and the text was not read first; the
  // format is recognised now if still unknown.
  if (!outlet.Any() && s.extraction && !textFirst)
    return FindExtracted(fd, format ? *format : RecogniseFormatOf(fd), path, outlet, cancel);
  return outlet.More() ? PlaceOutcome::MorePlaces : PlaceOutcome::Done;
}

extract::Format PlaceFinder::RecogniseFormatOf(int fd) {
  State& s = *m_state;
  // As the content check tells documents and archives: by the file's start.
  s.head.resize(extract::kFormatHeadBytes);
  // A failed read leaves head empty, a short read leaves it shorter than kFormatHeadBytes.
  const ssize_t got = pread(fd, s.head.data(), extract::kFormatHeadBytes, 0);
  s.head.resize(got > 0 ? static_cast<size_t>(got) : 0);
  const ContentOptions& options = s.extraction->options;
  return extract::RecogniseFormat(fd, s.head, options.documents, options.archives);
}

PlaceOutcome PlaceFinder::FindExtracted(int fd, extract::Format format, const std::string& path, PlaceOutlet& outlet,
                                        const std::atomic<bool>* cancel, extract::ReadOutcome* readOutcome) {
  State& s = *m_state;
  const Extraction& extraction = *s.extraction;
  // Only a document with documents looked into, or an archive with archives looked into, has
  // anything to extract; anything else is Done with no place.
  const bool document = extraction.options.documents && extract::IsDocument(format);
  const bool archive = extraction.options.archives && extract::IsArchive(format);
  if (!document && !archive) return PlaceOutcome::Done;

  StreamPlaces streams(s.search.get(), extraction.text.get(), s.mode, s.options, outlet, cancel);
  extract::DocumentReader* documents = extraction.options.documents ? s.documents : nullptr;
  extract::ReadOutcome read = extract::ReadOutcome::NotOurs;
  // A document needs the reader from SetDocumentReader; an archive is read with documents null.
  if (document && !documents) return PlaceOutcome::Done;
  const textindex::ExtractionRequest request{fd, format, platform::AfterLastSeparator(path), &extraction.limits,
                                             documents, cancel};
  read = textindex::ReadExtracted(extraction.index.get(), request, streams);
  if (readOutcome) *readOutcome = read;
  if (cancel && cancel->load(std::memory_order_relaxed)) return PlaceOutcome::Cancelled;
  if (outlet.More()) return PlaceOutcome::MorePlaces;
  // Unreadable only when no place was given and the reading ended neither Read nor NotOurs; a
  // reading that failed after giving places is Done.
  if (!outlet.Any() && read != extract::ReadOutcome::Read && read != extract::ReadOutcome::NotOurs)
    return PlaceOutcome::Unreadable;
  return PlaceOutcome::Done;
}

bool FirstLines(const std::string& path, size_t lines, std::vector<std::string>& out) {
  out.clear();
  dirreader::FoundEntry entry = dirreader::FoundEntry::FromTyp(path, 0);
  struct stat st;
  const int fd = OpenRegular(entry, st);
  if (fd < 0) return false;
  FdCloser closer{fd};
  // Only the first 64 KiB are read, so later lines never appear and a line cut there is shown as
  // far as it was read.
  constexpr size_t kFirstPiece = 64 * 1024;
  std::vector<unsigned char> bytes(kFirstPiece);
  size_t size = 0;
  while (size < bytes.size()) {
    const ssize_t got = ReadSome(fd, bytes.data() + size, bytes.size() - size);
    if (got <= 0) break;
    size += static_cast<size_t>(got);
  }
  // A file starting FF FE is UTF-16LE: the mark is skipped and the text test is not applied, since
  // such text is full of NUL bytes.
  const bool utf16 = size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
  const unsigned unit = utf16 ? 2 : 1;
  // Not text: a NUL byte, or more control characters than one in ten.
  if (!utf16) {
    size_t controls = 0;
    for (size_t i = 0; i < size; ++i) {
      if (bytes[i] == 0) return false;
      // LF, CR, tab and form feed don't count: 100 bytes with 11 other controls fail (110 > 100),
      // with 10 they pass.
      controls += bytes[i] < 0x20 && bytes[i] != '\n' && bytes[i] != '\r' && bytes[i] != '\t' && bytes[i] != 0x0C;
    }
    if (controls * 10 > size) return false;
  }
  const LineEncoding encoding = utf16 ? LineEncoding::Utf16LE : LineEncoding::Bytes;
  size_t at = utf16 ? 2 : 0;
  while (out.size() < lines && at < size) {
    size_t end = at;
    while (end + unit <= size && !(bytes[end] == '\n' && (unit == 1 || bytes[end + 1] == 0))) end += unit;
    const bool lineFeed = end + unit <= size;
    // The last line of the piece may be cut off; it is shown as far as it was read.
    size_t textEnd = end;
    // A CR just before the feed is dropped so CRLF lines show no ␍; a last line without a feed
    // keeps it.
    if (lineFeed && textEnd >= at + unit && bytes[textEnd - unit] == '\r' && (unit == 1 || bytes[textEnd - 1] == 0))
      textEnd -= unit;
    const std::string_view line(reinterpret_cast<const char*>(bytes.data() + at), textEnd - at);
    out.push_back(VisibleHead(line, encoding, kMostLineChars));
    // Without a feed, end + unit passes size and the loop ends; an empty file gives true with no
    // lines.
    at = end + unit;
  }
  return true;
}

}  // namespace places
