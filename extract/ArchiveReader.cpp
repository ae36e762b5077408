#include "extract/ArchiveReader.h"

#include <archive.h>
#include <archive_entry.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "extract/ArchiveSource.h"
#include "extract/FormatSniff.h"
#include "extract/FormatTable.h"
#include "extract/MemberSpool.h"
#include "extract/StopWatchSink.h"

namespace extract {
namespace {

constexpr uint64_t kRatioFloor = uint64_t{16} << 20;  // the ratio counts once this much is out
constexpr size_t kHeadBytes = 4096;                    // what a member is told by
constexpr size_t kPieceBytes = 64 * 1024;
constexpr size_t kProbeBytes = 4 << 20;                // of a compressed member, to tell a tar in it

std::string EntryName(archive_entry* entry) {
  const char* name = archive_entry_pathname_utf8(entry);
  if (!name) name = archive_entry_pathname(entry);
  return name ? name : "";
}

// The name of the one file in a single compressed file: its own name without the suffix.
std::string RawMemberName(std::string_view path) {
  size_t slash = path.find_last_of('/');
  std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
  for (std::string_view suffix : {".gz", ".bz2", ".xz", ".zst", ".lzma", ".z", ".Z", ".GZ", ".BZ2", ".XZ", ".ZST"}) {
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      name.resize(name.size() - suffix.size());
      return name;
    }
  }
  return name.empty() ? std::string("data") : name;
}

std::string DescriptorName(int fd) {
  char buffer[4096];
  ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), buffer, sizeof buffer);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

bool IsFile(archive* a, archive_entry* entry) {
  const auto type = archive_entry_filetype(entry);
  // An ar member may carry permission bits only: ar's deterministic mode writes "644".
  return type == AE_IFREG || (type == 0 && (archive_format(a) & ARCHIVE_FORMAT_BASE_MASK) == ARCHIVE_FORMAT_AR);
}

// A single compressed file's row says Raw: DetectFormat found no tar in it.
ArchiveReaders ReadersOf(Format format) { return RowOf(format).members; }

// One archive with the archives inside it, read under one set of bounds.
class ArchiveWalk {
 public:
  ArchiveWalk(const ArchiveLimits& limits, ContentSink& sink, DocumentReader* documents,
              const std::atomic<bool>* cancel)
      : m_limits(limits), m_sink(sink), m_documents(documents), m_cancel(cancel) {}

  ReadOutcome Run(int fd, Format format, const TextPlace& outer, std::string_view fileName) {
    auto top = ArchiveSource::OnFd(fd, ReadersOf(format));
    if (!top) return ReadOutcome::Damaged;
    m_top = top.get();
    ReadLevel(*top, 1, outer, RawMemberName(fileName));
    if (m_end) return *m_end;
    return m_trouble;
  }

 private:
  // Each returns false once the whole walk ends (m_end is set).
  // level: the place of the archive being read; a member's place is one step further in.
  bool ReadLevel(ArchiveSource& source, unsigned depth, const TextPlace& level, const std::string& rawName);
  bool ReadMember(archive* a, unsigned depth, const TextPlace& place);
  bool StreamPlain(archive* a, const TextPlace& place, const std::string& head, uint64_t& memberOut);
  bool OpenStreamed(archive* a, unsigned depth, const TextPlace& place, const std::string& head, const FormatRow& row,
                    uint64_t& memberOut);
  bool OpenSpooled(archive* a, unsigned depth, const TextPlace& place, const std::string& head, uint64_t& memberOut);
  bool StreamSpool(const MemberSpool& spool, const TextPlace& place);

  // Bytes out of a member: > 0 read, 0 its end, -1 an error (the member is damaged, or m_end is
  // set). Leaf bytes count towards the archive's total and its ratio; bytes that feed an inner
  // archive count there, by that archive's members.
  ssize_t ReadData(archive* a, char* buffer, size_t size, uint64_t& memberOut, bool leaf);

  bool End(ReadOutcome outcome) {
    if (!m_end) m_end = outcome;
    return false;
  }
  bool Stop() { return End(ReadOutcome::Read); }
  void Note(ReadOutcome trouble) {
    if (m_trouble == ReadOutcome::Read) m_trouble = trouble;
  }
  const ArchiveLimits& m_limits;
  ContentSink& m_sink;
  DocumentReader* m_documents;
  const std::atomic<bool>* m_cancel;
  ArchiveSource* m_top = nullptr;
  uint64_t m_out = 0;
  uint64_t m_members = 0;
  std::optional<ReadOutcome> m_end;
  ReadOutcome m_trouble = ReadOutcome::Read;
};

ssize_t ArchiveWalk::ReadData(archive* a, char* buffer, size_t size, uint64_t& memberOut, bool leaf) {
  if (m_end) return -1;
  if (m_cancel && m_cancel->load(std::memory_order_relaxed)) {
    End(ReadOutcome::Cancelled);
    return -1;
  }
  la_ssize_t n = archive_read_data(a, buffer, size);
  if (n < 0) {
    Note(archive_read_has_encrypted_entries(a) > 0 ? ReadOutcome::Encrypted : ReadOutcome::Damaged);
    return -1;
  }
  memberOut += static_cast<uint64_t>(n);
  if (memberOut > m_limits.memberBytes) {
    End(ReadOutcome::TooLarge);
    return -1;
  }
  if (leaf) {
    m_out += static_cast<uint64_t>(n);
    uint64_t in = std::max<uint64_t>(m_top->BytesIn(), 1);
    if (m_out > m_limits.archiveBytes || (m_out > kRatioFloor && m_out / in > m_limits.ratio)) {
      End(ReadOutcome::TooLarge);
      return -1;
    }
  }
  return n;
}

bool ArchiveWalk::ReadLevel(ArchiveSource& source, unsigned depth, const TextPlace& level,
                            const std::string& rawName) {
  archive* a = source.Get();
  archive_entry* entry = nullptr;
  for (;;) {
    if (m_cancel && m_cancel->load(std::memory_order_relaxed)) return End(ReadOutcome::Cancelled);
    int rc = archive_read_next_header(a, &entry);
    if (rc == ARCHIVE_EOF) return true;
    if (rc == ARCHIVE_RETRY) continue;
    if (m_end) return false;
    if (rc < ARCHIVE_WARN) {
      Note(archive_read_has_encrypted_entries(a) > 0 ? ReadOutcome::Encrypted : ReadOutcome::Damaged);
      return true;
    }
    if (++m_members > m_limits.members) return End(ReadOutcome::TooLarge);
    if (!IsFile(a, entry)) continue;
    if (archive_entry_is_encrypted(entry)) {
      Note(ReadOutcome::Encrypted);
      continue;
    }
    const std::string name = archive_format(a) == ARCHIVE_FORMAT_RAW ? rawName : EntryName(entry);
    if (!ReadMember(a, depth, level.Then(PlaceStep::Member(name)))) return false;
  }
}

bool ArchiveWalk::ReadMember(archive* a, unsigned depth, const TextPlace& place) {
  uint64_t memberOut = 0;
  std::string head;
  char buffer[kHeadBytes];
  while (head.size() < kHeadBytes) {
    ssize_t n = ReadData(a, buffer, kHeadBytes - head.size(), memberOut, true);
    if (n < 0) {
      if (m_end) return false;
      // What was read before the damage still counts.
      if (!head.empty() && (!m_sink.Begin(StreamKind::Bytes, place) || !m_sink.Data(head) || !m_sink.End()))
        return Stop();
      return true;
    }
    if (n == 0) break;
    head.append(buffer, static_cast<size_t>(n));
  }
  // An archive that needs no seeking is read on the fly; one that does (zip, 7z), and a document,
  // is held first; a zip is told from a document by its manifest once held.
  const FormatRow& row = RowOf(SniffHead(head));
  switch (row.kind) {
    case FormatKind::Archive:
      if (NeedsSeeking(row.members)) return OpenSpooled(a, depth, place, head, memberOut);
      return OpenStreamed(a, depth, place, head, row, memberOut);
    case FormatKind::Document:
      return OpenSpooled(a, depth, place, head, memberOut);
    case FormatKind::Plain:
      break;
  }
  return StreamPlain(a, place, head, memberOut);
}

bool ArchiveWalk::StreamPlain(archive* a, const TextPlace& place, const std::string& head, uint64_t& memberOut) {
  if (!m_sink.Begin(StreamKind::Bytes, place)) return Stop();
  if (!head.empty() && !m_sink.Data(head)) return Stop();
  std::vector<char> buffer(kPieceBytes);
  for (;;) {
    ssize_t n = ReadData(a, buffer.data(), buffer.size(), memberOut, true);
    if (n < 0 && m_end) return false;
    if (n <= 0) break;
    if (!m_sink.Data(std::string_view(buffer.data(), static_cast<size_t>(n)))) return Stop();
  }
  return m_sink.End() || Stop();
}

bool ArchiveWalk::OpenStreamed(archive* a, unsigned depth, const TextPlace& place, const std::string& head,
                               const FormatRow& row, uint64_t& memberOut) {
  if (depth + 1 > m_limits.depth) return End(ReadOutcome::TooLarge);
  // What is pulled from the member while it is probed is kept and handed again to the reader.
  std::string kept = head;
  size_t handed = 0;
  bool keeping = row.recognition.by == Recognition::By::Decompressing;
  std::vector<char> buffer(kPieceBytes);
  auto pull = [&](const void** piece) -> ssize_t {
    if (handed < kept.size()) {
      *piece = kept.data() + handed;
      const size_t size = kept.size() - handed;
      handed = kept.size();
      return static_cast<ssize_t>(size);
    }
    if (keeping && kept.size() >= kProbeBytes) return 0;  // the probe has seen enough
    ssize_t n = ReadData(a, buffer.data(), buffer.size(), memberOut, false);
    if (n < 0) return -1;
    *piece = buffer.data();
    if (keeping) {
      kept.append(buffer.data(), static_cast<size_t>(n));
      handed = kept.size();
      *piece = kept.data() + kept.size() - n;
    }
    return n;
  };
  // A compressed member holds a tar (or ar) when its first header reads as one; one that starts
  // with zero bytes (a disk image) is one file, not an empty tar.
  ArchiveReaders readers = ArchiveReaders::TarOrRaw;
  if (keeping) {
    auto probe = ArchiveSource::OnStream(pull, ArchiveReaders::TarOrRaw);
    if (probe && !FirstHeaderIsArchive(probe->Get())) readers = ArchiveReaders::Raw;
    if (m_end) return false;
    probe.reset();
    keeping = false;
    handed = 0;
  }
  auto inner = ArchiveSource::OnStream(pull, readers);
  if (!inner) {
    if (m_end) return false;
    Note(ReadOutcome::Damaged);
    return true;
  }
  return ReadLevel(*inner, depth + 1, place, RawMemberName(place.Name(PlaceKind::Member)));
}

bool ArchiveWalk::OpenSpooled(archive* a, unsigned depth, const TextPlace& place, const std::string& head,
                              uint64_t& memberOut) {
  MemberSpool spool;
  if (!spool.Ok() || !spool.Append(head)) {
    Note(ReadOutcome::Damaged);
    return true;
  }
  std::vector<char> buffer(kPieceBytes);
  for (;;) {
    ssize_t n = ReadData(a, buffer.data(), buffer.size(), memberOut, true);
    if (n < 0) {
      if (m_end) return false;
      return true;  // a damaged member: ReadData noted it
    }
    if (n == 0) break;
    if (spool.Size() + static_cast<uint64_t>(n) > m_limits.spoolBytes) return End(ReadOutcome::TooLarge);
    if (!spool.Append(std::string_view(buffer.data(), static_cast<size_t>(n)))) {
      Note(ReadOutcome::Damaged);
      return true;
    }
  }
  const Format format = DetectFormat(spool.Fd(), head);
  if (IsArchive(format)) {
    if (depth + 1 > m_limits.depth) return End(ReadOutcome::TooLarge);
    auto inner = ArchiveSource::OnFd(spool.Fd(), ReadersOf(format));
    if (!inner) {
      Note(ReadOutcome::Damaged);
      return true;
    }
    return ReadLevel(*inner, depth + 1, place, RawMemberName(place.Name(PlaceKind::Member)));
  }
  // A document: its bytes as stored (byte lists and every text form search them), then its text.
  if (!StreamSpool(spool, place)) return false;
  if (!m_documents) return true;
  StopWatchSink watch(m_sink);
  ReadOutcome outcome = m_documents->ReadDocument(spool.Fd(), format, place, watch);
  if (watch.Stopped()) return Stop();
  switch (outcome) {
    case ReadOutcome::Read:
    case ReadOutcome::NotOurs:
      return true;
    case ReadOutcome::Cancelled:
      return End(ReadOutcome::Cancelled);
    default:
      Note(outcome);
      return true;
  }
}

bool ArchiveWalk::StreamSpool(const MemberSpool& spool, const TextPlace& place) {
  if (!m_sink.Begin(StreamKind::Bytes, place)) return Stop();
  std::vector<char> buffer(kPieceBytes);
  for (uint64_t offset = 0; offset < spool.Size();) {
    ssize_t n = pread(spool.Fd(), buffer.data(), buffer.size(), static_cast<off_t>(offset));
    if (n <= 0) break;
    offset += static_cast<uint64_t>(n);
    if (!m_sink.Data(std::string_view(buffer.data(), static_cast<size_t>(n)))) return Stop();
  }
  return m_sink.End() || Stop();
}

}  // namespace

ReadOutcome ReadArchive(int fd, Format format, const ArchiveLimits& limits, const TextPlace& outer,
                        ContentSink& sink, DocumentReader* documents, const std::atomic<bool>* cancel,
                        std::string_view fileName) {
  if (!IsArchive(format)) return ReadOutcome::NotOurs;
  return ArchiveWalk(limits, sink, documents, cancel).Run(fd, format, outer, fileName);
}

ReadOutcome ReadArchive(int fd, Format format, const ArchiveLimits& limits, const TextPlace& outer,
                        ContentSink& sink, DocumentReader* documents, const std::atomic<bool>* cancel) {
  return ReadArchive(fd, format, limits, outer, sink, documents, cancel, DescriptorName(fd));
}

}  // namespace extract
