#pragma once
// The stored value of one entry: a header that repeats the entry's key and stamp (so a row whose
// columns were damaged does not match its body) and the recorded streams, compressed by zstd with
// the frame's checksum, so that damage is found before a single stream is replayed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "extract/ReadOutcome.h"

namespace textindex {

// Which reading of a file an entry holds: an archive is read differently with and without its
// document members' text.
enum class Reading : uint8_t { Document = 1, ArchiveWithDocuments = 2, ArchiveBytesOnly = 3 };

struct EntryKey {
  uint64_t device = 0;
  uint64_t inode = 0;
  Reading reading = Reading::Document;
};

// What must be unchanged for an entry to hold for a file.
struct EntryStamp {
  uint64_t size = 0;
  int64_t mtimeNs = 0;
  int64_t ctimeNs = 0;
  uint64_t recipe = 0;  // the extractor's version and what the reading depends on (Recipe)
  std::string name;     // the file's name where it names a member (archives); empty otherwise
  bool operator==(const EntryStamp&) const = default;
};

struct StoredReading {
  extract::ReadOutcome outcome = extract::ReadOutcome::Read;
  int64_t writtenNs = 0;  // wall clock when the reading began
  std::string records;    // StoredStreams
};

// The compressed body; empty when it cannot be made.
std::string PackBody(const EntryKey& key, const EntryStamp& stamp, const StoredReading& reading);
// The reading of a body, when its checksum holds and its header repeats key and stamp.
std::optional<StoredReading> UnpackBody(std::string_view body, const EntryKey& key, const EntryStamp& stamp,
                                        uint64_t mostBytes);

}  // namespace textindex
