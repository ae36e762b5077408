#include "search/index/IndexedExtraction.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "search/index/StoredStreams.h"
#include "search/index/TextStore.h"

namespace textindex {

namespace {

// How a reading ended where it says nothing lasting about the file: tried again next time.
bool Passing(extract::ReadOutcome outcome) {
  return outcome == extract::ReadOutcome::Overrun || outcome == extract::ReadOutcome::Crashed ||
         outcome == extract::ReadOutcome::Cancelled;
}

// Watches the readings of an archive's document members: one that passed (a time-out, a crash)
// makes the archive's reading one not to keep, whatever the archive's own outcome says.
class WatchedDocuments : public extract::DocumentReader {
 public:
  explicit WatchedDocuments(extract::DocumentReader& inner) : m_inner(inner) {}
  extract::ReadOutcome ReadDocument(int fd, extract::Format format, const extract::TextPlace& place,
                                    extract::ContentSink& sink) override {
    const extract::ReadOutcome outcome = m_inner.ReadDocument(fd, format, place, sink);
    if (Passing(outcome)) m_passing = true;
    return outcome;
  }
  bool SawPassing() const { return m_passing; }

 private:
  extract::DocumentReader& m_inner;
  bool m_passing = false;
};

std::string DescriptorFileName(int fd) {
  char buffer[4096];
  const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), buffer, sizeof buffer);
  std::string path = n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What a reading depends on besides the file: the extractor, the kind of reading, the bounds.
uint64_t Recipe(Reading reading, const extract::ArchiveLimits& limits) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      h ^= (v >> (8 * i)) & 0xFF;
      h *= 1099511628211ull;
    }
  };
  mix(kExtractorVersion);
  mix(static_cast<uint64_t>(reading));
  if (reading != Reading::Document) {
    mix(limits.memberBytes);
    mix(limits.archiveBytes);
    mix(limits.ratio);
    mix(limits.members);
    mix(limits.depth);
    mix(limits.spoolBytes);
  }
  // SQLite keeps signed 64-bit numbers.
  return h >> 1;
}

extract::ReadOutcome ReadDirectly(const ExtractionRequest& r, std::string_view name, extract::ContentSink& sink,
                                  extract::DocumentReader* documents) {
  if (extract::IsDocument(r.format))
    return documents ? documents->ReadDocument(r.fd, r.format, extract::TextPlace{}, sink)
                     : extract::ReadOutcome::NotOurs;
  static const extract::ArchiveLimits kDefaultLimits;
  const extract::ArchiveLimits& limits = r.limits ? *r.limits : kDefaultLimits;
  if (name.empty())
    return extract::ReadArchive(r.fd, r.format, limits, extract::TextPlace{}, sink, documents, r.cancel);
  return extract::ReadArchive(r.fd, r.format, limits, extract::TextPlace{}, sink, documents, r.cancel, name);
}

bool Cancelled(const std::atomic<bool>* cancel) { return cancel && cancel->load(std::memory_order_relaxed); }

}  // namespace

extract::ReadOutcome ReadExtracted(TextStore* store, const ExtractionRequest& request, extract::ContentSink& sink) {
  const bool document = extract::IsDocument(request.format);
  if (document && !request.documents) return extract::ReadOutcome::NotOurs;
  struct stat st {};
  if (!store || (!document && !extract::IsArchive(request.format)) || fstat(request.fd, &st) != 0)
    return ReadDirectly(request, request.fileName, sink, request.documents);

  static const extract::ArchiveLimits kDefaultLimits;
  const Reading reading = document            ? Reading::Document
                          : request.documents ? Reading::ArchiveWithDocuments
                                              : Reading::ArchiveBytesOnly;
  const EntryKey key{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), reading};
  EntryStamp stamp;
  stamp.size = static_cast<uint64_t>(st.st_size);
  stamp.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  stamp.ctimeNs = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  stamp.recipe = Recipe(reading, request.limits ? *request.limits : kDefaultLimits);
  // The name of a single compressed file's member comes from the file's name.
  std::string name;
  if (!document) name = request.fileName.empty() ? DescriptorFileName(request.fd) : std::string(request.fileName);
  stamp.name = name;

  if (std::optional<StoredReading> stored = store->Find(key, stamp)) {
    // Checked whole before the sink sees a stream (the body's checksum held, this is its form).
    if (WellFormed(stored->records)) {
      const ReplayEnd end = Replay(stored->records, sink);
      if (Cancelled(request.cancel)) return extract::ReadOutcome::Cancelled;
      if (end == ReplayEnd::Stopped) return extract::ReadOutcome::Read;
      if (end == ReplayEnd::Ended) return stored->outcome;
    }
  }

  // The times are taken before the file is read: a change while it is read is newer than them.
  const int64_t began = store->NowNs();
  RecordingSink recording(sink, TextStore::kMostEntryBytes);
  extract::ReadOutcome outcome;
  bool passing = false;
  if (request.documents && !document) {
    WatchedDocuments watched(*request.documents);
    outcome = ReadDirectly(request, name, recording, &watched);
    passing = watched.SawPassing();
  } else {
    outcome = ReadDirectly(request, name, recording, request.documents);
  }
  if (recording.Complete() && !passing && !Passing(outcome) && !Cancelled(request.cancel))
    store->Put(key, stamp, StoredReading{outcome, began, recording.Records()});
  return outcome;
}

}  // namespace textindex
