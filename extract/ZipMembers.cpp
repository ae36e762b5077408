#include "extract/ZipMembers.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>

#include "extract/ArchiveSource.h"

namespace extract {
namespace {
// A container with more members than this is no document we read.
constexpr size_t kMaxMembers = 100000;

std::string EntryName(archive_entry* entry) {
  const char* name = archive_entry_pathname_utf8(entry);
  if (!name) name = archive_entry_pathname(entry);
  return name ? name : "";
}
}  // namespace

ZipMembers::ZipMembers(int fd) : m_fd(fd) {
  auto source = ArchiveSource::OnFd(fd, ArchiveReaders::Zip);
  if (!source) return;
  archive_entry* entry = nullptr;
  for (;;) {
    int rc = archive_read_next_header(source->Get(), &entry);
    if (rc == ARCHIVE_EOF) break;
    if (rc < ARCHIVE_WARN || m_names.size() >= kMaxMembers) return;
    m_names.push_back(EntryName(entry));
  }
  m_ok = true;
}

bool ZipMembers::Has(std::string_view name) const {
  return std::find(m_names.begin(), m_names.end(), name) != m_names.end();
}

MemberRead ZipMembers::Stream(std::string_view name, uint64_t cap,
                              const std::function<bool(std::string_view)>& take) const {
  if (!Has(name)) return MemberRead::Missing;
  auto source = ArchiveSource::OnFd(m_fd, ArchiveReaders::Zip);
  if (!source) return MemberRead::Damaged;
  archive* a = source->Get();
  archive_entry* entry = nullptr;
  for (;;) {
    int rc = archive_read_next_header(a, &entry);
    if (rc == ARCHIVE_EOF) return MemberRead::Missing;
    if (rc < ARCHIVE_WARN) return MemberRead::Damaged;
    if (EntryName(entry) == name) break;
  }
  if (archive_entry_is_data_encrypted(entry)) return MemberRead::Encrypted;
  char buffer[64 * 1024];
  uint64_t total = 0;
  for (;;) {
    la_ssize_t n = archive_read_data(a, buffer, sizeof buffer);
    if (n == 0) return MemberRead::Read;
    if (n < 0) return archive_read_has_encrypted_entries(a) > 0 ? MemberRead::Encrypted : MemberRead::Damaged;
    total += static_cast<uint64_t>(n);
    if (total > cap) return MemberRead::TooLarge;
    if (!take(std::string_view(buffer, static_cast<size_t>(n)))) return MemberRead::Read;
  }
}

MemberRead ZipMembers::Slurp(std::string_view name, uint64_t cap, std::string& out) const {
  out.clear();
  return Stream(name, cap, [&out](std::string_view piece) {
    out.append(piece);
    return true;
  });
}

}  // namespace extract
