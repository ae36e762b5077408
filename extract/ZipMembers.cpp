/*
 * Lists a zip's members in one libarchive walk in the constructor, then serves each member by
 * moving a second, lazily made cursor to its entry. Reach starts a new walk whenever the entry
 * lies behind the cursor or a failed read reset it. On the way it hands wanted entries to Keep,
 * which buffers them within kKeptBytes. Stream serves a kept member from memory and otherwise
 * reads it under the cursor through Pour, which enforces the cap. A name always means its first
 * entry.
 */
#include "extract/ZipMembers.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>

#include "extract/ArchiveSource.h"

namespace extract {
namespace {
// A container with more members than this is no document we read.
constexpr size_t kMaxMembers = 100000;
// The stack buffer Pour reads into, and the size of the pieces handed out from kept bytes.
constexpr size_t kPieceBytes = 64 * 1024;

std::string EntryName(archive_entry* entry) {
  const char* name = archive_entry_pathname_utf8(entry);
  if (!name) name = archive_entry_pathname(entry);
  return name ? name : "";
}

// Hands the data of the entry under the cursor to take; more than cap bytes is TooLarge.
MemberRead Pour(archive* a, archive_entry* entry, uint64_t cap, const std::function<bool(std::string_view)>& take) {
  if (archive_entry_is_data_encrypted(entry)) return MemberRead::Encrypted;
  char buffer[kPieceBytes];
  uint64_t total = 0;
  for (;;) {
    la_ssize_t n = archive_read_data(a, buffer, sizeof buffer);
    if (n == 0) return MemberRead::Read;
    // A failed read counts as Encrypted when libarchive reports encrypted entries in the archive.
    if (n < 0) return archive_read_has_encrypted_entries(a) > 0 ? MemberRead::Encrypted : MemberRead::Damaged;
    total += static_cast<uint64_t>(n);
    // The piece that crosses cap is never handed over: with cap 100 and 64-byte pieces, the second
    // makes total 128 and ends the read.
    if (total > cap) return MemberRead::TooLarge;
    // take returning false ends the read early as Read.
    if (!take(std::string_view(buffer, static_cast<size_t>(n)))) return MemberRead::Read;
  }
}
}  // namespace

ZipMembers::ZipMembers(int fd) : m_fd(fd) {
  auto source = ArchiveSource::OnFd(fd, ArchiveReaders::Zip);
  if (!source) return;
  archive_entry* entry = nullptr;
  for (;;) {
    int rc = archive_read_next_header(source->Get(), &entry);
    if (rc == ARCHIVE_EOF) break;
    // A header error or too many members leaves m_ok false; warnings are accepted.
    if (rc < ARCHIVE_WARN || m_names.size() >= kMaxMembers) return;
    m_names.push_back(EntryName(entry));
    // emplace keeps an existing key, so a duplicate name stays mapped to its first entry.
    m_first.emplace(m_names.back(), m_names.size() - 1);
  }
  m_ok = true;
}

ZipMembers::~ZipMembers() = default;

bool ZipMembers::Has(std::string_view name) const { return m_first.count(std::string(name)) > 0; }

void ZipMembers::Want(std::string_view name) const {
  auto first = m_first.find(std::string(name));
  // Unknown names and members already kept are ignored.
  if (first != m_first.end() && !m_kept.count(first->second)) m_wanted.insert(first->second);
}

archive_entry* ZipMembers::Reach(size_t index, MemberRead& failure) const {
  for (;;) {
    // m_next is the entry the next header belongs to. With headers 0 to 5 read, m_next is 6:
    // asking for 6 continues the walk, while asking for 3 starts a new one.
    if (!m_cursor || m_next > index) {
      m_cursor = ArchiveSource::OnFd(m_fd, ArchiveReaders::Zip);
      m_next = 0;
      ++m_walks;
      if (!m_cursor) {
        failure = MemberRead::Damaged;
        return nullptr;
      }
    }
    archive_entry* entry = nullptr;
    int rc = archive_read_next_header(m_cursor->Get(), &entry);
    if (rc == ARCHIVE_EOF || rc < ARCHIVE_WARN) {
      // EOF means the zip now holds fewer entries than were listed.
      failure = rc == ARCHIVE_EOF ? MemberRead::Missing : MemberRead::Damaged;
      m_cursor.reset();
      return nullptr;
    }
    size_t at = m_next++;
    if (at == index) {
      if (EntryName(entry) == m_names[index]) return entry;
      failure = MemberRead::Damaged;  // the zip reads otherwise than when it was listed
      m_cursor.reset();
      return nullptr;
    }
    // A failed Keep resets the cursor, so the next turn of the loop starts a new walk.
    if (m_wanted.count(at) && !Keep(at, entry)) m_cursor.reset();
  }
}

bool ZipMembers::Keep(size_t index, archive_entry* entry) const {
  Kept member{MemberRead::Read, {}};
  // Only the room left in the kept budget is allowed.
  member.read = Pour(m_cursor->Get(), entry, kKeptBytes - m_keptBytes, [&member](std::string_view piece) {
    member.bytes.append(piece);
    return true;
  });
  // One that does not fit is read again when asked for.
  if (member.read == MemberRead::TooLarge) return true;
  m_wanted.erase(index);
  m_keptBytes += member.bytes.size();
  // An entry marked as encrypted was not read at all; one whose data failed may leave the walk
  // unsure.
  bool walkSure = member.read == MemberRead::Read || archive_entry_is_data_encrypted(entry);
  m_kept.emplace(index, std::move(member));
  return walkSure;
}

MemberRead ZipMembers::Stream(std::string_view name, uint64_t cap,
                              const std::function<bool(std::string_view)>& take) const {
  auto first = m_first.find(std::string(name));
  if (first == m_first.end()) return MemberRead::Missing;
  size_t index = first->second;
  // Once asked for, a member is no longer kept when the cursor passes it.
  m_wanted.erase(index);
  if (auto kept = m_kept.find(index); kept != m_kept.end()) {
    // Kept bytes are handed out once; asking for the member again reads it from the zip.
    Kept member = std::move(kept->second);
    m_kept.erase(kept);
    m_keptBytes -= member.bytes.size();
    // Encrypted or damaged outcomes found while keeping are returned without a second read.
    if (member.read != MemberRead::Read) return member.read;
    std::string_view rest = member.bytes;
    for (uint64_t total = 0; !rest.empty();) {
      std::string_view piece = rest.substr(0, kPieceBytes);
      total += piece.size();
      // The same cap rule as Pour, applied to kept bytes.
      if (total > cap) return MemberRead::TooLarge;
      if (!take(piece)) break;
      rest.remove_prefix(piece.size());
    }
    return MemberRead::Read;
  }
  MemberRead failure = MemberRead::Damaged;
  archive_entry* entry = Reach(index, failure);
  if (!entry) return failure;
  MemberRead read = Pour(m_cursor->Get(), entry, cap, take);
  // A member that could not be read whole may leave the walk unsure: the next one begins again.
  if (read != MemberRead::Read) m_cursor.reset();
  return read;
}

MemberRead ZipMembers::Slurp(std::string_view name, uint64_t cap, std::string& out) const {
  // On TooLarge, out holds the pieces taken before the one that crossed cap.
  out.clear();
  return Stream(name, cap, [&out](std::string_view piece) {
    out.append(piece);
    return true;
  });
}

}  // namespace extract
