/*
 * Wraps one libarchive read handle over one of two sources. A descriptor is read with pread at
 * m_offset into a reused 64 KiB buffer. Seek and skip only move that offset, so the descriptor's
 * own file position is never changed. A pulled stream hands its pieces straight through. OnFd and
 * OnStream build the source and then call Open. Open chooses formats and filters by
 * ArchiveReaders, installs the callbacks with the source as their data, and reads the start.
 * m_bytesIn counts every byte pread, including bytes read again after a seek.
 */
#include "extract/ArchiveSource.h"

#include <archive.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace extract {
namespace {
// Each descriptor read asks for at most this much. The pointer handed back stays valid only until
// the next read callback.
constexpr size_t kPieceBytes = 64 * 1024;
}

ArchiveSource::~ArchiveSource() {
  if (m_archive) archive_read_free(m_archive);
}

std::unique_ptr<ArchiveSource> ArchiveSource::OnFd(int fd, ArchiveReaders readers) {
  struct stat st {};
  // The size is kept for SEEK_END requests.
  if (fstat(fd, &st) != 0) return nullptr;
  std::unique_ptr<ArchiveSource> source(new ArchiveSource);
  source->m_fd = fd;
  source->m_size = st.st_size;
  source->m_buffer.resize(kPieceBytes);
  // When Open fails, the unique_ptr frees the source, and the destructor frees any handle Open
  // made.
  if (!source->Open(readers, true)) return nullptr;
  return source;
}

std::unique_ptr<ArchiveSource> ArchiveSource::OnStream(Pull pull, ArchiveReaders readers) {
  std::unique_ptr<ArchiveSource> source(new ArchiveSource);
  source->m_pull = std::move(pull);
  if (!source->Open(readers, false)) return nullptr;
  return source;
}

bool ArchiveSource::Open(ArchiveReaders readers, bool seekable) {
  m_archive = archive_read_new();
  if (!m_archive) return false;
  switch (readers) {
    case ArchiveReaders::Zip:
      archive_read_support_format_zip_seekable(m_archive);
      break;
    case ArchiveReaders::SevenZip:
      archive_read_support_format_7zip(m_archive);
      break;
    case ArchiveReaders::TarOrRaw:
    case ArchiveReaders::Raw:
      // Tar and Raw share the same filters. Raw format is registered for both, so a stream that is
      // no tar or ar still opens as a single member.
      archive_read_support_filter_gzip(m_archive);
      archive_read_support_filter_bzip2(m_archive);
      archive_read_support_filter_xz(m_archive);
      archive_read_support_filter_lzma(m_archive);
      archive_read_support_filter_zstd(m_archive);
      if (readers == ArchiveReaders::TarOrRaw) {
        archive_read_support_format_tar(m_archive);
        archive_read_support_format_gnutar(m_archive);
        archive_read_support_format_ar(m_archive);
      }
      archive_read_support_format_raw(m_archive);
      break;
  }
  // The static callbacks get the source back from this pointer. Copying is deleted and the source
  // lives behind a unique_ptr, so the pointer stays valid.
  archive_read_set_callback_data(m_archive, this);
  // Only a descriptor can seek and skip. A pulled stream gets the read callback alone.
  if (seekable) {
    archive_read_set_read_callback(m_archive, &ArchiveSource::ReadFd);
    archive_read_set_seek_callback(m_archive, &ArchiveSource::SeekFd);
    archive_read_set_skip_callback(m_archive, &ArchiveSource::SkipFd);
  } else {
    archive_read_set_read_callback(m_archive, &ArchiveSource::ReadPull);
  }
  // archive_read_open1 already reads the start of the data, so a wrong format or a damaged start
  // fails here.
  return archive_read_open1(m_archive) == ARCHIVE_OK;
}

ssize_t ArchiveSource::ReadFd(archive* a, void* self, const void** buffer) {
  auto* s = static_cast<ArchiveSource*>(self);
  for (;;) {
    ssize_t n = pread(s->m_fd, s->m_buffer.data(), s->m_buffer.size(), s->m_offset);
    // A read interrupted by a signal is retried. Other errors are recorded on the handle with
    // errno, and returning -1 makes libarchive fail the read.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      archive_set_error(a, errno, "read error");
      return -1;
    }
    // A return of 0 at end of file leaves the offset as it is and tells libarchive the data has
    // ended.
    s->m_offset += n;
    s->m_bytesIn += static_cast<uint64_t>(n);
    *buffer = s->m_buffer.data();
    return n;
  }
}

int64_t ArchiveSource::SeekFd(archive*, void* self, int64_t offset, int whence) {
  auto* s = static_cast<ArchiveSource*>(self);
  int64_t target = offset;
  // SEEK_SET keeps the offset as given. For example, with a 1000-byte file, SEEK_END with -22
  // gives 978.
  if (whence == SEEK_CUR) target = s->m_offset + offset;
  else if (whence == SEEK_END) target = s->m_size + offset;
  // Only negative targets are refused. A target past the end is accepted, and the next pread there
  // returns 0.
  if (target < 0) return ARCHIVE_FATAL;
  s->m_offset = target;
  return target;
}

int64_t ArchiveSource::SkipFd(archive*, void* self, int64_t request) {
  auto* s = static_cast<ArchiveSource*>(self);
  // A negative request skips nothing. Skipped bytes are not read, so they are not added to
  // m_bytesIn.
  if (request < 0) return 0;
  s->m_offset += request;
  return request;
}

ssize_t ArchiveSource::ReadPull(archive*, void* self, const void** buffer) {
  // The pull's result passes through unchanged: 0 at the end, -1 on an error.
  return static_cast<ArchiveSource*>(self)->m_pull(buffer);
}

}  // namespace extract
