#pragma once
// The file reader of the content check: does a file hold any form of the search text?
//
// The file is read in chunks of 8,000,000 bytes (the length is asked again before each chunk, and
// the window may yield between them); each chunk is read in pieces of a cache-friendly size into
// one buffer that keeps the last L - 1 bytes of the previous piece in front, so an occurrence
// across any border is found. One scanner reuses its buffer for every file.
//
// With keepFolders, the folders of the last files stay open (a few, so that the folders above the
// one a depth-first walk is in stay too) and a file in one of them is looked up from there: one
// step instead of the whole path. The folders are released by ReleaseFolders or with the scanner.
// Paths longer than the system's limit are opened folder by folder either way.
//
// With an extraction (Extraction.h), a file whose first piece shows a document or an archive is
// also read as one when its bytes do not hold the text: a document's text through the scanner's
// reader of documents, an archive's members through ReadArchive. A plain file costs only the look
// at the bytes already read.
//
// The prepared search is one immutable value: the scanners of a pool share it without a copy (a
// long text's takes megabytes).
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dirreader/FoundEntry.h"
#include "extract/ArchiveReader.h"
#include "extract/Format.h"
#include "search/engine/Extraction.h"
#include "search/engine/LineEnds.h"
#include "search/engine/TextForms.h"
#include "search/engine/TextMatcher.h"

class HitFollowUp;

using PreparedSearch = std::shared_ptr<const TextMatcher>;

// The search for any of the forms of a text, prepared once for a run.
PreparedSearch PrepareSearch(const std::vector<TextForm>& forms);

// What a look into a file found.
enum class FileAnswer : uint8_t {
  Holds,           // the file holds the text
  Lacks,           // it does not, or it is no regular file, or it cannot be opened or read
  OutOfResources,  // it could not be opened or read for want of descriptors or memory
};

// Where the hits of a file found to hold the text can begin: its first bytesWithoutHit bytes hold no
// whole occurrence, and (where the scanner counted lines) `from` is a line start at or before them
// with at most the lines a scanner was asked to keep between it and the first hit's line.
struct HitStart {
  uint64_t bytesWithoutHit = 0;
  LineStart from;
};

// How a scanner reads.
struct ScannerOptions {
  static constexpr uint64_t kChunkSize = 8000000;
  static constexpr size_t kDefaultPieceSize = 256 * 1024;

  size_t pieceSize = kDefaultPieceSize;
  bool keepFolders = false;
  uint64_t chunkSize = kChunkSize;  // tests take smaller ones to reach the borders cheaply
};

class ContentScanner {
 public:
  using Options = ScannerOptions;
  static constexpr uint64_t kChunkSize = ScannerOptions::kChunkSize;
  static constexpr size_t kDefaultPieceSize = ScannerOptions::kDefaultPieceSize;

  explicit ContentScanner(PreparedSearch search = {}, Options options = {});
  ~ContentScanner();
  ContentScanner(const ContentScanner&) = delete;
  ContentScanner& operator=(const ContentScanner&) = delete;

  void SetSearch(PreparedSearch search) { m_searcher = std::move(search); }
  // Documents and archives are looked into as the extraction says; none: never.
  void SetExtraction(PreparedExtraction extraction) { m_extraction = std::move(extraction); }

  // True when the file holds any form of the prepared search (and with no search or an empty
  // one). Only regular files are opened: a path ending in "/", a folder, a FIFO, a socket or a
  // device is never a hit; a file that cannot be opened or read is no hit. The answer always
  // equals one search over the whole file as it was read, up to the size the file had when it
  // was opened. With knownRegular (the walk found a regular file, not a link) the name is opened
  // without being looked up first; what was opened is still checked to be a regular file.
  bool FileContains(const std::string& path, bool knownRegular = false);

  // The answer for an entry of the walk: a folder never holds the text; a file the walk saw as
  // regular is opened without a second lookup, and its lstat is kept in the entry (for its row).
  FileAnswer Check(dirreader::FoundEntry& entry);

  // A stopped run must not wait for the end of a huge file. flag is the run's stop flag: a reading
  // of a document or an archive ends at once when it is set. ask (where a stop is learnt only by
  // asking, as the window's thread does) is asked after every yield and every piece read. Once
  // either tells a stop, the file counts as not containing the text.
  void SetCancel(const std::atomic<bool>* flag, std::function<bool()> ask = {}) {
    m_cancelFlag = flag;
    m_cancelled = std::move(ask);
  }

  // A scanner on a thread of its own must not yield: only the window's thread may pump its events.
  void SetYields(bool yields) { m_yields = yields; }

  // Called when the first piece of a file is not in the page cache (the file comes from the disk),
  // so that a pool can keep more reads waiting for the disk at once. Off by default: the first
  // piece is then read as any other.
  void SetColdReadNotice(std::function<void()> notice) { m_coldNotice = std::move(notice); }

  void ReleaseFolders();

  // The scanner's one reader of documents (made on first use, with the cancel flag set by then),
  // shared with what follows a hit on the same thread, so that a worker has one helper. None
  // when documents are not read.
  extract::DocumentReader* Documents();

  // What follows a hit (AttachFollowUp): handed every file found to hold the text by Check while
  // the file is open, and reads the documents and archives whose bytes do not hold it.
  void SetFollowUp(HitFollowUp* followUp) { m_followUp = followUp; }

  // After a file was found to hold the text: how many of its first bytes hold no whole occurrence
  // (those read before the piece in which it was found), so that the places of its hits need not be
  // looked for there; with CountLines also a line start before them.
  uint64_t BytesWithoutHit() const { return m_bytesWithoutHit; }
  HitStart WhereHitsStart() const { return {m_bytesWithoutHit, m_lines ? m_lines->Oldest() : LineStart{}}; }
  // Counts the lines (LF bytes) of what it reads and keeps the last `keep` line starts.
  void CountLines(unsigned keep) { m_lines = std::make_unique<RecentLines>(keep); }
  // After a file was found not to hold the text: why it was recognised as a document or an archive
  // and then could not be read (UnreadableCounts::Counts); none when it was read, is neither, or
  // its reading was stopped.
  std::optional<extract::ReadOutcome> Unreadable() const { return m_unreadable; }

 private:
  // seen (when given) receives the lstat of a file opened without following a link.
  using Seen = std::optional<platform::EntryStatus>;
  FileAnswer Open(const std::string& path, bool knownRegular, Seen* seen);
  FileAnswer OpenAndScan(const std::string& path, bool knownRegular, Seen* seen);
  bool Scan(int fd, uint64_t size);
  // Which kind of file the first piece shows, where it is to be read as more than its bytes.
  extract::Format FormatToRead(int fd, const unsigned char* first, size_t got, uint64_t size);
  // Reads a document or an archive; true when its text or a member holds the search.
  bool ReadExtracted(int fd, uint64_t size, extract::Format format);
  // Hands the open file that holds the text to what follows a hit.
  void FollowUp(int fd, uint64_t size);
  bool Cancelled() const {
    return (m_cancelFlag && m_cancelFlag->load(std::memory_order_relaxed)) || (m_cancelled && m_cancelled());
  }
  void Yield() const;
  ssize_t ReadFirstPiece(int fd, unsigned char* data, size_t ask);
  int FolderFd(std::string_view folder);

  struct AlignedFree {
    void operator()(unsigned char* p) const;
  };

  PreparedSearch m_searcher;  // none: every file holds the text
  PreparedExtraction m_extraction;
  const std::atomic<bool>* m_cancelFlag = nullptr;
  std::unique_ptr<extract::DocumentReader> m_documents;  // made with the first document
  bool m_documentsMade = false;
  std::string m_head;  // the start of a file whose first piece was short
  std::function<bool()> m_cancelled;
  bool m_yields = true;
  std::function<void()> m_coldNotice;
  bool m_noWaitReads = true;  // until the file system turns RWF_NOWAIT down
  Options m_options;
  struct OpenFolder {
    std::string path;
    int fd = -1;
    uint64_t lastUse = 0;
  };
  static constexpr size_t kOpenFolders = 8;
  OpenFolder m_folders[kOpenFolders];
  uint64_t m_uses = 0;
  std::unique_ptr<unsigned char[], AlignedFree> m_buffer;
  size_t m_capacity = 0;
  uint64_t m_bytesWithoutHit = 0;
  std::optional<extract::Format> m_format;  // of the file read last, where it was looked at
  HitFollowUp* m_followUp = nullptr;
  dirreader::FoundEntry* m_entry = nullptr;  // the entry Check reads
  bool m_followedUp = false;                 // the follow-up read the file as it answered
  std::optional<extract::ReadOutcome> m_unreadable;
  std::unique_ptr<RecentLines> m_lines;
};
