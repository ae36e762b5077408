#pragma once
// Members of an archive (and the one file of a .gz, .bz2, .xz or .zst) read as the files they
// are: a plain member's bytes as stored after decompression, a document member through a
// DocumentReader, an archive member opened in turn up to the nesting depth. Decompression runs in
// the caller's process under the bounds below, so a bomb costs bounded time and memory.
#include <atomic>
#include <cstdint>
#include <string_view>

#include "extract/ContentSink.h"
#include "extract/Format.h"
#include "extract/ReadOutcome.h"
#include "extract/TextPlace.h"

namespace extract {

struct ArchiveLimits {
  uint64_t memberBytes = uint64_t{1} << 30;   // bytes out of one member
  uint64_t archiveBytes = uint64_t{4} << 30;  // bytes out of one archive, nested ones included
  uint32_t ratio = 200;                       // bytes out per byte in, once 16 MiB are out
  uint32_t members = 100000;                  // members of one archive, nested ones included
  unsigned depth = 5;                         // archives inside archives (the file itself is 1)
  uint64_t spoolBytes = uint64_t{256} << 20;  // a document, zip or 7z member held in memory to be read
};

// The processor time one document may take to read, in seconds, unless the user set another.
inline constexpr uint32_t kDocumentSeconds = 30;

// Reads one document (a member written to a file of its own, or a file on disk).
class DocumentReader {
 public:
  virtual ~DocumentReader() = default;
  // Streams the document's text to sink, each stream at `place` followed by the steps of its page,
  // slide or sheet. fd is positioned anywhere; the reader uses pread or its own duplicate.
  virtual ReadOutcome ReadDocument(int fd, Format format, const TextPlace& place, ContentSink& sink) = 0;
};

// documents may be null: document members are then read as plain bytes only.
ReadOutcome ReadArchive(int fd, Format format, const ArchiveLimits& limits, const TextPlace& outer,
                        ContentSink& sink, DocumentReader* documents, const std::atomic<bool>* cancel);
// The same with the name of the file on disk, which names the one member of a single compressed
// file ("ls.1.gz" holds "ls.1"); the form above asks the system for the descriptor's name.
ReadOutcome ReadArchive(int fd, Format format, const ArchiveLimits& limits, const TextPlace& outer,
                        ContentSink& sink, DocumentReader* documents, const std::atomic<bool>* cancel,
                        std::string_view fileName);

}  // namespace extract
