#pragma once
// The directory enumeration of the system (FindFirstFile / FindNextFile / FindClose) over
// opendir/readdir. A search spec is a folder, a "/" and a name pattern with Windows wildcard rules.
// "." and ".." are returned like any other entry; a spec ending in "/" or with an empty pattern
// opens nothing; a pattern without wildcards finds that one entry. lstat is called only when a
// value needs it (an unknown d_type, or the read-only bit when asked for).
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

struct FindEntry {
  std::string name;
  uint32_t attributes = 0;
};

class DirSearch {
 public:
  DirSearch();
  ~DirSearch();
  DirSearch(const DirSearch&) = delete;
  DirSearch& operator=(const DirSearch&) = delete;

  // Opens the search and returns its first entry; false when nothing is found (no such folder, an
  // unreadable folder, no matching entry). needReadOnly=false leaves the read-only bit out, which
  // saves an lstat per entry.
  bool First(const std::string& spec, FindEntry& entry, bool needReadOnly = true);
  bool Next(FindEntry& entry);
  void Close();

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

// Opens a folder for reading even when its path is longer than PATH_MAX (component by component).
// Returns a file descriptor or -1.
int OpenFolder(const std::string& path);

}  // namespace platform
