#include "search/places/PlaceFinder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/core/PathSplit.h"
#include "search/places/ByteListTracker.h"
#include "search/places/LineTracker.h"
#include "search/places/PlaceOutlet.h"
#include "search/places/VisibleText.h"

namespace places {

namespace {

// Opened as the content check opens: only regular files, and where the walk saw a regular file
// without following a link put in its place since. -1 when there is nothing to read.
int OpenRegular(const dirreader::FoundEntry& entry, struct stat& st) {
  const std::string& path = entry.path;
  if (path.empty() || path.back() == platform::kPathSeparator || entry.IsFolder() ||
      entry.kind == dirreader::EntryKind::Other)
    return -1;
  constexpr int kOpenFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = -1;
  if (entry.KnownRegular()) {
    fd = open(path.c_str(), kOpenFlags | O_NOFOLLOW);
    if (fd < 0 && errno != ELOOP) return -1;
  }
  if (fd < 0) {
    // A FIFO or a device is never opened: it could block or do anything.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    fd = open(path.c_str(), kOpenFlags);
    if (fd < 0) return -1;
  }
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

struct FdCloser {
  int fd;
  ~FdCloser() { close(fd); }
};

// A read that retries on EINTR and gives up non-blocking mode where a file system takes it
// literally; -1 on failure.
ssize_t ReadSome(int fd, unsigned char* data, size_t ask) {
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

struct Found {
  uint64_t begin, end;
};

}  // namespace

struct PlaceFinder::State {
  PreparedSearch search;
  TextMode mode;
  PlaceOptions options;
  std::vector<unsigned char> buffer;
  std::vector<FormSearcher::Occurrence> found;
  std::vector<Found> pending;
};

PlaceFinder::PlaceFinder(const SearchCriteria& criteria, TextMode mode, PlaceOptions options)
    : PlaceFinder(PrepareSearch(criteria.forms), mode, options) {}

PlaceFinder::PlaceFinder(PreparedSearch search, TextMode mode, PlaceOptions options)
    : m_state(new State{std::move(search), mode, options, {}, {}, {}}) {
  m_state->options.pieceSize = std::max<size_t>(m_state->options.pieceSize, 1);
}

PlaceFinder::~PlaceFinder() { delete m_state; }

PlaceOutcome PlaceFinder::Find(const dirreader::FoundEntry& entry, PlaceSink& sink, const std::atomic<bool>* cancel,
                               const HitStart& start) {
  State& s = *m_state;
  struct stat st;
  const int fd = OpenRegular(entry, st);
  if (fd < 0) return PlaceOutcome::Unreadable;
  FdCloser closer{fd};
  if (entry.status) {
    const platform::EntryStatus now = platform::EntryStatus::Of(st);
    if (now.size != entry.status->size || now.mtimeSec != entry.status->mtimeSec ||
        now.mtimeNsec != entry.status->mtimeNsec)
      return PlaceOutcome::Changed;
  }
  if (!s.search || s.search->Empty()) return PlaceOutcome::Done;

  PlaceOutlet outlet(sink, s.options.mostPlaces);
  std::vector<std::unique_ptr<HitTracker>> trackers;
  switch (s.mode) {
    case TextMode::Hex:
    case TextMode::Decimal:
      trackers.push_back(std::make_unique<ByteListTracker>(s.options.hexReach, outlet));
      break;
    case TextMode::Unicode:
      for (unsigned parity = 0; parity < 2; ++parity)
        trackers.push_back(std::make_unique<LineTracker>(LineEncoding::Utf16LE, parity, s.options, outlet));
      break;
    case TextMode::Normal:
      trackers.push_back(std::make_unique<LineTracker>(LineEncoding::Bytes, 0, s.options, outlet));
      break;
  }
  const uint64_t bytesWithoutHit = start.bytesWithoutHit;
  uint64_t pos = 0;
  // Normal text is read from the line start the content check gave: it counted the lines before.
  if (s.mode == TextMode::Normal && start.from.offset > 0 && start.from.offset <= bytesWithoutHit &&
      start.from.offset < static_cast<uint64_t>(st.st_size) &&
      lseek(fd, static_cast<off_t>(start.from.offset), SEEK_SET) == static_cast<off_t>(start.from.offset)) {
    pos = start.from.offset;
    static_cast<LineTracker&>(*trackers[0]).StartAt(start.from.offset, start.from.line);
  }
  const bool byAlignment = trackers.size() == 2;

  // As the content check reads: each piece after the last longest-1 bytes of the one before, so an
  // occurrence across a border is in one buffer; it is taken in the piece in which it ends.
  const size_t longest = s.search->MaxLength();
  const size_t keep = longest - 1;
  const size_t piece = s.options.pieceSize;
  try {
    s.buffer.resize(keep + piece);
  } catch (const std::bad_alloc&) {
    return PlaceOutcome::Unreadable;
  }
  unsigned char* data = s.buffer.data() + keep;
  s.pending.clear();

  uint64_t limit = static_cast<uint64_t>(st.st_size);
  uint64_t nextSizeCheck = pos + ScannerOptions::kChunkSize;
  uint64_t fed = pos, lastEnd = 0;
  size_t carry = 0;
  auto feed = [&](const unsigned char* region, uint64_t regionAt, uint64_t to) {
    if (to > fed)
      for (auto& t : trackers) t->Feed(region + (fed - regionAt), static_cast<size_t>(to - fed), fed);
    fed = std::max(fed, to);
  };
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
    end = got == 0 || pos + got >= limit;
    const unsigned char* region = data - carry;
    const size_t size = carry + got;
    const uint64_t regionAt = pos - carry;
    pos += got;

    s.found.clear();
    // Every occurrence taken here ends in this piece's new bytes.
    if (pos > bytesWithoutHit) s.search->Occurrences(region, size, carry, s.found);
    for (const auto& o : s.found) s.pending.push_back({regionAt + o.first, regionAt + o.second});
    // Every occurrence that begins before the frontier is known now: the leftmost of them are taken,
    // none overlapping another.
    const uint64_t frontier = end ? pos : (pos + 1 > longest ? pos + 1 - longest : 0);
    std::sort(s.pending.begin(), s.pending.end(), [](const Found& a, const Found& b) {
      return a.begin != b.begin ? a.begin < b.begin : a.end > b.end;
    });
    size_t taken = 0;
    for (; taken < s.pending.size() && s.pending[taken].begin < frontier && !outlet.Stopped(); ++taken) {
      const Found& hit = s.pending[taken];
      if (hit.begin < lastEnd) continue;
      feed(region, regionAt, hit.begin);
      if (byAlignment) trackers[hit.begin % 2]->Hit(hit.begin, hit.end);
      else trackers[0]->Hit(hit.begin, hit.end);
      lastEnd = hit.end;
    }
    s.pending.erase(s.pending.begin(), s.pending.begin() + static_cast<std::ptrdiff_t>(taken));
    if (outlet.Stopped()) break;
    feed(region, regionAt, frontier);

    carry = std::min(size, keep);
    std::memmove(data - carry, region + size - carry, carry);
  }
  for (auto& t : trackers) t->Finish();
  return outlet.More() ? PlaceOutcome::MorePlaces : PlaceOutcome::Done;
}

bool FirstLines(const std::string& path, size_t lines, std::vector<std::string>& out) {
  out.clear();
  dirreader::FoundEntry entry = dirreader::FoundEntry::FromTyp(path, 0);
  struct stat st;
  const int fd = OpenRegular(entry, st);
  if (fd < 0) return false;
  FdCloser closer{fd};
  constexpr size_t kFirstPiece = 64 * 1024;
  std::vector<unsigned char> bytes(kFirstPiece);
  size_t size = 0;
  while (size < bytes.size()) {
    const ssize_t got = ReadSome(fd, bytes.data() + size, bytes.size() - size);
    if (got <= 0) break;
    size += static_cast<size_t>(got);
  }
  const bool utf16 = size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
  const unsigned unit = utf16 ? 2 : 1;
  // Not text: a NUL byte, or more control characters than one in ten.
  if (!utf16) {
    size_t controls = 0;
    for (size_t i = 0; i < size; ++i) {
      if (bytes[i] == 0) return false;
      controls += bytes[i] < 0x20 && bytes[i] != '\n' && bytes[i] != '\r' && bytes[i] != '\t' && bytes[i] != 0x0C;
    }
    if (controls * 10 > size) return false;
  }
  constexpr size_t kMostChars = 1000;
  size_t at = utf16 ? 2 : 0;
  while (out.size() < lines && at < size) {
    size_t end = at;
    while (end + unit <= size && !(bytes[end] == '\n' && (unit == 1 || bytes[end + 1] == 0))) end += unit;
    const bool lineFeed = end + unit <= size;
    // The last line of the piece may be cut off; it is shown as far as it was read.
    size_t textEnd = end;
    if (lineFeed && textEnd >= at + unit && bytes[textEnd - unit] == '\r' && (unit == 1 || bytes[textEnd - 1] == 0))
      textEnd -= unit;
    const bool cut = textEnd - at > kMostChars * unit;
    if (cut) textEnd = at + kMostChars * unit;
    std::string text;
    AppendVisible(text, bytes.data() + at, textEnd - at, utf16 ? LineEncoding::Utf16LE : LineEncoding::Bytes);
    if (cut) text += "\xE2\x80\xA6";
    out.push_back(std::move(text));
    at = end + unit;
  }
  return true;
}

}  // namespace places
