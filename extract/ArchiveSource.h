#pragma once
// libarchive readers over what this library reads from: a descriptor read with pread from offset
// 0 (its file position is left alone; zip and 7z can seek), or a stream pulled piece by piece
// (a member of an outer archive, read on the fly without a temporary file). While one lives, its
// thread reads member names as UTF-8 (Utf8NameLocale); it is used on the thread that made it.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "extract/Utf8NameLocale.h"

struct archive;

namespace extract {

enum class ArchiveReaders : uint8_t {
  Zip,        // zip through its central directory (needs a seekable source)
  SevenZip,   // needs a seekable source
  TarOrRaw,   // tar or ar, or one compressed file, under any compression filter
  Raw,        // one compressed file, whatever its content starts with
};

inline bool NeedsSeeking(ArchiveReaders readers) {
  return readers == ArchiveReaders::Zip || readers == ArchiveReaders::SevenZip;
}

class ArchiveSource {
 public:
  // Hands the next piece (pointer valid until the next call); 0 at the end, -1 on an error.
  using Pull = std::function<ssize_t(const void** piece)>;

  ~ArchiveSource();
  ArchiveSource(const ArchiveSource&) = delete;
  ArchiveSource& operator=(const ArchiveSource&) = delete;

  // Null when libarchive refused the start of the data (not that format, damaged).
  static std::unique_ptr<ArchiveSource> OnFd(int fd, ArchiveReaders readers);
  static std::unique_ptr<ArchiveSource> OnStream(Pull pull, ArchiveReaders readers);

  archive* Get() const { return m_archive; }
  // Bytes read from the descriptor so far (what a decompression ratio is measured against).
  uint64_t BytesIn() const { return m_bytesIn; }

 private:
  ArchiveSource() = default;
  bool Open(ArchiveReaders readers, bool seekable);
  static ssize_t ReadFd(archive*, void* self, const void** buffer);
  static int64_t SeekFd(archive*, void* self, int64_t offset, int whence);
  static int64_t SkipFd(archive*, void* self, int64_t request);
  static ssize_t ReadPull(archive*, void* self, const void** buffer);

  Utf8NameLocale m_names;  // first: it outlives the archive
  archive* m_archive = nullptr;
  int m_fd = -1;
  int64_t m_offset = 0;
  int64_t m_size = 0;
  uint64_t m_bytesIn = 0;
  std::vector<char> m_buffer;
  Pull m_pull;
};

}  // namespace extract
