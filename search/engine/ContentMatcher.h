#pragma once
// The content test of a search: does a file contain the search text?
//
// FileContainsText takes search bytes, a byte string (each byte one Windows-1252 character):
// compare mode 0 compares bytes, any other mode compares them case-insensitively by the
// Windows-1252 letter pairs (a/A ... ä/Ä, é/É, š/Š, ÿ/Ÿ). The scanner of a run takes the forms
// of its text (SearchCriteria) and finds any of them in the same pass over the file.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "search/engine/FormSearcher.h"
#include "search/engine/TextForms.h"

// True when the file at path contains the search bytes, or when the search bytes are empty (the
// file is then not looked at). Only regular files are opened (a path ending in "/", a folder, a
// FIFO, a socket or a device is never a hit); a file that cannot be opened or read is no hit. The
// answer always equals one search over the whole file as it was read, up to the size the file had
// when it was opened. Yields to the window once per file and between chunks of a large file.
bool FileContainsText(const std::string& path, std::string_view searchBytes, int32_t compareMode);

// The 1-based position of the first occurrence of find in text at or after position start, or 0.
// A start below 1 finds nothing; an empty find is found at start when start lies within text.
int32_t InStrLong(int32_t start, std::string_view text, std::string_view find, int32_t compareMode);

// The file reader behind FileContainsText. The file is read in chunks of 8,000,000 bytes (the
// length is asked again before each chunk, and the window may yield between them); each chunk is
// read in pieces of a cache-friendly size into one buffer that keeps the last L - 1 bytes of the
// previous piece in front, so an occurrence across any border is found. One scanner reuses its
// buffer for every file.
//
// With keepFolderOpen, the folders of the last files stay open (a few, so that the folders above
// the one a depth-first walk is in stay too) and a file in one of them is looked up from there: one
// step instead of the whole path. The folders are released by ReleaseFolders or with the scanner.
// Paths longer than the system's limit are opened folder by folder either way.
class ContentScanner {
 public:
  static constexpr uint64_t kChunkSize = 8000000;
  static constexpr size_t kDefaultPieceSize = 256 * 1024;

  explicit ContentScanner(size_t pieceSize = kDefaultPieceSize, bool keepFolderOpen = false);
  ~ContentScanner();
  ContentScanner(const ContentScanner&) = delete;
  ContentScanner& operator=(const ContentScanner&) = delete;

  // Prepares the search for the search bytes; cheap when the bytes and the mode are those of the
  // last call.
  void SetSearch(std::string_view searchBytes, int32_t compareMode);
  // Prepares the search for any of the forms of a text (the criteria of a run).
  void SetForms(const std::vector<TextForm>& forms);
  // Takes the search another scanner prepared, without a copy: the scanners of a pool read one
  // prepared search at once (a long text's takes megabytes).
  void ShareSearch(const ContentScanner& prepared);

  // FileContainsText for the prepared search: true when the file holds any of its forms. With
  // knownRegular (the walk found a regular file, not a link) the name is opened without being
  // looked up first; what was opened is still checked to be a regular file before it is read.
  bool FileContains(const std::string& path, bool knownRegular = false);

  // A stopped run must not wait for the end of a huge file: cancelled is asked after every yield
  // and every piece read, and once it returns true the file counts as not containing the bytes.
  void SetCancel(std::function<bool()> cancelled) { m_cancelled = std::move(cancelled); }

  // A scanner on a thread of its own must not yield: only the window's thread may pump its events.
  void SetYields(bool yields) { m_yields = yields; }

  // Called when the first piece of a file is not in the page cache (the file comes from the disk),
  // so that a pool can keep more reads waiting for the disk at once. Off by default: the first
  // piece is then read as any other.
  void SetColdReadNotice(std::function<void()> notice) { m_coldNotice = std::move(notice); }

  void ReleaseFolders();

 private:
  bool OpenAndScan(const std::string& path, bool knownRegular);
  bool Scan(int fd, uint64_t size);
  bool Cancelled() const { return m_cancelled && m_cancelled(); }
  void Yield() const;
  ssize_t ReadFirstPiece(int fd, unsigned char* data, size_t ask);
  int FolderFd(std::string_view folder);

  struct AlignedFree {
    void operator()(unsigned char* p) const;
  };

  std::shared_ptr<const FormSearcher> m_searcher;  // none until a search is prepared
  std::function<bool()> m_cancelled;
  bool m_yields = true;
  std::function<void()> m_coldNotice;
  bool m_noWaitReads = true;  // until the file system turns RWF_NOWAIT down
  std::string m_bytes;  // of the last SetSearch
  int32_t m_mode = -1;
  size_t m_pieceSize;
  struct OpenFolder {
    std::string path;
    int fd = -1;
    uint64_t lastUse = 0;
  };
  static constexpr size_t kOpenFolders = 8;
  bool m_keepFolder;
  OpenFolder m_folders[kOpenFolders];
  uint64_t m_uses = 0;
  std::unique_ptr<unsigned char[], AlignedFree> m_buffer;
  size_t m_capacity = 0;
};
