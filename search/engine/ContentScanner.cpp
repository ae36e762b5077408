#include "search/engine/ContentScanner.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <new>

#include "platform/core/DirSearch.h"
#include "platform/core/Hooks.h"
#include "platform/core/PathSplit.h"
#include "search/engine/FormSearcher.h"
#include "search/engine/HitFollowUp.h"
#include "search/engine/StreamSearchSink.h"
#include "search/engine/UnreadableCounts.h"
#include "search/index/IndexedExtraction.h"

namespace {

constexpr size_t kAlign = 64;

// Pseudo file systems whose files may claim sizes they do not hold (/proc/kcore claims the address
// space) or map device memory (/sys PCI resources): their large files are never read.
bool OnPseudoFileSystem(int fd) {
  struct statfs fs;
  if (fstatfs(fd, &fs) != 0) return true;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x9fa0:      // proc
    case 0x62656572:  // sysfs
    case 0x64626720:  // debugfs
    case 0x74726163:  // tracefs
    case 0x73636673:  // securityfs
    case 0x62656570:  // configfs
    case 0xde5e81e4:  // efivarfs
    case 0xcafe4a11:  // bpf
      return true;
    default:
      return false;
  }
}

constexpr uint64_t kPseudoCheckSize = 1 << 20;


// What a failed open or lookup means: a file that is not to be had, or a system out of
// descriptors or memory, which says nothing about the file.
FileAnswer FailureAnswer() {
  return errno == EMFILE || errno == ENFILE || errno == ENOMEM ? FileAnswer::OutOfResources
                                                                : FileAnswer::Lacks;
}

}  // namespace

PreparedSearch PrepareSearch(const std::vector<TextForm>& forms) {
  auto searcher = std::make_shared<FormSearcher>();
  searcher->Prepare(forms);
  return searcher;
}

void ContentScanner::AlignedFree::operator()(unsigned char* p) const {
  ::operator delete[](p, std::align_val_t(kAlign));
}

ContentScanner::ContentScanner(PreparedSearch search, Options options)
    : m_searcher(std::move(search)), m_options(options) {
  m_options.pieceSize = std::max<size_t>(m_options.pieceSize, 1);
  m_options.chunkSize = std::max<uint64_t>(m_options.chunkSize, 1);
}

ContentScanner::~ContentScanner() { ReleaseFolders(); }

void ContentScanner::ReleaseFolders() {
  for (auto& f : m_folders) {
    if (f.fd >= 0) close(f.fd);
    f = OpenFolder{};
  }
}

int ContentScanner::FolderFd(std::string_view folder) {
  OpenFolder* oldest = &m_folders[0];
  for (auto& f : m_folders) {
    if (f.fd >= 0 && f.path == folder) {
      f.lastUse = ++m_uses;
      return f.fd;
    }
    if (f.lastUse < oldest->lastUse) oldest = &f;
  }
  if (oldest->fd >= 0) close(oldest->fd);
  *oldest = OpenFolder{};
  std::string path(folder);
  int fd = platform::OpenFolder(path);
  if (fd >= 0) *oldest = OpenFolder{std::move(path), fd, ++m_uses};
  return fd;
}

void ContentScanner::Yield() const {
  if (m_yields) platform::YieldToEvents();
}

bool ContentScanner::FileContains(const std::string& path, bool knownRegular) {
  return Open(path, knownRegular, nullptr) == FileAnswer::Holds;
}

FileAnswer ContentScanner::Check(dirreader::FoundEntry& entry) {
  m_unreadable.reset();
  if (entry.IsFolder()) return FileAnswer::Lacks;
  Seen seen;
  struct EntryInHand {
    dirreader::FoundEntry*& held;
    ~EntryInHand() { held = nullptr; }
  } inHand{m_entry = &entry};
  const FileAnswer answer = Open(entry.path, entry.KnownRegular(), &seen);
  if (seen && !entry.status) entry.status = seen;
  return answer;
}

FileAnswer ContentScanner::Open(const std::string& path, bool knownRegular, Seen* seen) {
  errno = 0;
  FileAnswer answer = OpenAndScan(path, knownRegular, seen);
  // Out of descriptors (a pool of scanners keeps folders open too): the file is not to be counted
  // as not containing the text for that. The kept folders are given back and it is tried again.
  if (answer == FileAnswer::OutOfResources && m_options.keepFolders) {
    ReleaseFolders();
    answer = OpenAndScan(path, knownRegular, seen);
  }
  return answer;
}

FileAnswer ContentScanner::OpenAndScan(const std::string& path, bool knownRegular, Seen* seen) {
  // Nothing of the file before is told of this one.
  m_bytesWithoutHit = 0;
  m_unreadable.reset();
  m_format.reset();
  m_followedUp = false;
  if (m_lines) m_lines->Reset();
  if (!m_searcher || m_searcher->Empty()) return FileAnswer::Holds;
  // A compressed member may hold more than its archive's size.
  const size_t shortest = m_extraction && m_extraction->options.archives ? 1 : m_searcher->MinLength();
  if (path.empty() || path.back() == platform::kPathSeparator) return FileAnswer::Lacks;

  // Where the name is looked up: the whole path from here, or the name in its opened folder.
  int at = AT_FDCWD;
  const char* name = path.c_str();
  int ownFolder = -1;
  if (m_options.keepFolders || path.size() >= PATH_MAX) {
    std::string_view folder = platform::ParentFolder(path);
    name = path.c_str() + (path.size() - platform::AfterLastSeparator(path).size());
    at = m_options.keepFolders ? FolderFd(folder)
                               : (ownFolder = platform::OpenFolder(std::string(folder)));
    if (at < 0) return FailureAnswer();
  }
  struct FolderCloser {
    int fd;
    ~FolderCloser() {
      if (fd >= 0) close(fd);
    }
  } closer{ownFolder};

  // O_NONBLOCK and O_NOCTTY, in case the entry was swapped for a FIFO or terminal since it was
  // seen to be a regular file.
  constexpr int kOpenFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = -1;
  bool noFollow = false;
  if (knownRegular) {
    // The walk saw a regular file: no second lookup. A link put in its place since is not
    // followed here but looked up as below, since its target may be a device.
    Yield();
    if (Cancelled()) return FileAnswer::Lacks;
    fd = openat(at, name, kOpenFlags | O_NOFOLLOW);
    if (fd < 0 && errno != ELOOP) return FailureAnswer();
    noFollow = fd >= 0;
  }
  if (fd < 0) {
    struct stat st;
    if (fstatat(at, name, &st, 0) != 0) return FailureAnswer();
    if (!knownRegular) {
      Yield();
      if (Cancelled()) return FileAnswer::Lacks;
    }
    // Only regular files are opened: a FIFO would block, a device could do anything.
    if (!S_ISREG(st.st_mode) || st.st_size <= 0 || static_cast<uint64_t>(st.st_size) < shortest)
      return FileAnswer::Lacks;
    fd = openat(at, name, kOpenFlags);
    if (fd < 0) return FailureAnswer();
  }
  FileAnswer answer = FileAnswer::Lacks;
  struct stat now;
  if (fstat(fd, &now) == 0 && S_ISREG(now.st_mode)) {
    // Opened without following a link: what fstat tells is the entry's own lstat.
    if (seen && noFollow) *seen = platform::EntryStatus::Of(now);
    const uint64_t size = static_cast<uint64_t>(now.st_size);
    if (now.st_size > 0 && size >= shortest && (size < kPseudoCheckSize || !OnPseudoFileSystem(fd))) {
      try {
        if (Scan(fd, size)) answer = FileAnswer::Holds;
      } catch (const std::bad_alloc&) {
        answer = FileAnswer::OutOfResources;
      }
      if (answer == FileAnswer::Holds) FollowUp(fd, size);
    }
  }
  close(fd);
  return answer;
}

// Reads the file up to the size it had when it was opened (a file that grows while it is read
// would otherwise never end) and stops early where it turns out shorter.
bool ContentScanner::Scan(int fd, uint64_t size) {
  // The carried bytes hold every occurrence that ends in the next piece.
  const size_t keep = m_searcher->CarryBytes();
  // Data is always read to the same aligned place; the carried bytes sit right before it.
  const size_t front = (keep + kAlign - 1) / kAlign * kAlign;
  const size_t want = front + m_options.pieceSize;
  if (m_capacity < want) {
    m_buffer.reset();
    m_capacity = 0;
    m_buffer.reset(static_cast<unsigned char*>(::operator new[](want, std::align_val_t(kAlign))));
    m_capacity = want;
  }
  unsigned char* data = m_buffer.get() + front;

  const uint64_t chunk = m_options.chunkSize;
  uint64_t limit = size;
  uint64_t pos = 0;
  uint64_t chunkEnd = std::min<uint64_t>(chunk, limit);
  size_t carry = 0;
  bool blocking = false;
  extract::Format format = extract::Format::Plain;
  while (pos < limit) {
    if (pos == chunkEnd) {
      // A new chunk: let the window breathe, and ask the length again.
      Yield();
      if (Cancelled()) return false;
      struct stat st;
      if (fstat(fd, &st) != 0) return false;
      if (static_cast<uint64_t>(st.st_size) < limit) limit = static_cast<uint64_t>(st.st_size);
      if (pos >= limit) break;
      chunkEnd = std::min<uint64_t>(pos + chunk, limit);
    }
    size_t ask = static_cast<size_t>(std::min<uint64_t>(m_options.pieceSize, chunkEnd - pos));
    ssize_t got = pos == 0 && m_coldNotice ? ReadFirstPiece(fd, data, ask) : read(fd, data, ask);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == EAGAIN && !blocking) {
      // Opened without blocking against FIFOs; a network file system may take that literally.
      int flags = fcntl(fd, F_GETFL);
      blocking = flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
      if (blocking) continue;
    }
    if (got <= 0) break;  // the file ended early, or a read failed: what was read is the answer
    if (Cancelled()) return false;
    if (pos == 0 && m_extraction) m_format = format = FormatToRead(fd, data, static_cast<size_t>(got), size);
    m_bytesWithoutHit = pos;
    pos += static_cast<uint64_t>(got);
    const unsigned char* from = data - carry;
    size_t len = carry + static_cast<size_t>(got);
    if (m_searcher->Contains(from, len)) return true;
    if (m_lines) m_lines->Add(data, static_cast<size_t>(got), pos - static_cast<uint64_t>(got));
    carry = std::min(len, keep);
    std::memmove(data - carry, from + len - carry, carry);
  }
  // Its bytes do not hold the text: a document's text or an archive's members may.
  return format != extract::Format::Plain && !Cancelled() && ReadExtracted(fd, size, format);
}

extract::Format ContentScanner::FormatToRead(int fd, const unsigned char* first, size_t got, uint64_t size) {
  std::string_view head(reinterpret_cast<const char*>(first), got);
  if (got < extract::kFormatHeadBytes && size > got) {
    // Pieces smaller than the head (tests take such): the start is read once more.
    m_head.resize(extract::kFormatHeadBytes);
    const ssize_t n = pread(fd, m_head.data(), extract::kFormatHeadBytes, 0);
    m_head.resize(n > 0 ? static_cast<size_t>(n) : 0);
    head = m_head;
  }
  const ContentOptions& options = m_extraction->options;
  return extract::RecogniseFormat(fd, head, options.documents, options.archives);
}

extract::DocumentReader* ContentScanner::Documents() {
  if (!m_documentsMade && m_extraction && m_extraction->options.documents) {
    m_documentsMade = true;
    if (m_extraction->readers) m_documents = m_extraction->readers(m_cancelFlag);
  }
  return m_documents.get();
}

namespace {
const std::atomic<bool> kNeverCancelled{false};
}  // namespace

bool ContentScanner::ReadExtracted(int fd, uint64_t size, extract::Format format) {
  const Extraction& extraction = *m_extraction;
  Documents();
  if (extract::IsDocument(format) && !m_documents) return false;
  extract::ReadOutcome outcome = extract::ReadOutcome::NotOurs;
  bool found = false;
  if (m_followUp && m_entry && m_followUp->ReadsExtracted()) {
    // What follows a hit wants every place: it reads the file once for the answer and its places.
    const ListedFile file{fd, size, format, {}};
    found = m_followUp->ReadExtracted(*m_entry, file, m_cancelFlag ? *m_cancelFlag : kNeverCancelled, outcome);
    m_followedUp = found;
  } else {
    StreamSearchSink sink(m_searcher.get(), extraction.text.get(), [this] {
      Yield();
      return Cancelled();
    });
    const textindex::ExtractionRequest request{fd, format, m_entry ? platform::AfterLastSeparator(m_entry->path) : "",
                                               &extraction.limits,
                                               extraction.options.documents ? m_documents.get() : nullptr,
                                               m_cancelFlag};
    outcome = textindex::ReadExtracted(extraction.index.get(), request, sink);
    found = sink.Found();
  }
  if (found) return true;
  // A stop may end a reading in any way: it says nothing about the file.
  if (UnreadableCounts::Counts(outcome) && !Cancelled()) m_unreadable = outcome;
  return false;
}

void ContentScanner::FollowUp(int fd, uint64_t size) {
  if (!m_followUp || !m_entry || m_followedUp || Cancelled()) return;
  const ListedFile file{fd, size, m_format, WhereHitsStart()};
  try {
    m_followUp->Listed(*m_entry, file, m_cancelFlag ? *m_cancelFlag : kNeverCancelled);
  } catch (const std::bad_alloc&) {
    // Without its note the output does the work itself, in its turn.
    m_entry->note.reset();
  }
}

// A read that takes only what the page cache holds tells whether the file must come from the disk;
// the piece is then read as usual.
ssize_t ContentScanner::ReadFirstPiece(int fd, unsigned char* data, size_t ask) {
  if (m_noWaitReads) {
    struct iovec piece {data, ask};
    ssize_t got = preadv2(fd, &piece, 1, -1, RWF_NOWAIT);
    if (got >= 0) return got;
    if (errno == EAGAIN) m_coldNotice();
    else if (errno == EOPNOTSUPP || errno == EINVAL || errno == ENOSYS) m_noWaitReads = false;
  }
  return read(fd, data, ask);
}
