#pragma once
// The directory enumeration of the system (FindFirstFile / FindNextFile / FindClose) over
// getdents64. A search spec is a folder, a "/" and a name pattern with Windows wildcard rules.
// "." and ".." are returned like any other entry; a spec ending in "/" or with an empty pattern
// opens nothing; a pattern without wildcards finds that one entry. lstat is called only when a
// value needs it (an unknown d_type, or the read-only bit when asked for).
#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/EntryStatus.h"
#include "platform/core/Wildcard.h"

namespace platform {

struct FindEntry {
  std::string name;
  uint32_t attributes = 0;
  // What the listing read of the entry's lstat, where it made one (an unknown d_type, or the
  // read-only bit asked).
  std::optional<EntryStatus> status;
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
  // The same over a folder that is already open as folderFd (the search owns the descriptor from
  // now on, also when it fails). Every pattern, with or without wildcards, is matched by reading
  // the folder, so the letter case of a plain name does not matter here.
  bool FirstInFolder(int folderFd, std::string_view pattern, FindEntry& entry,
                     bool needReadOnly = true);
  bool Next(FindEntry& entry);
  // Ends the search. The folder stays open after the last entry until Close or the destructor.
  void Close();
  // The descriptor of the folder being read (to open its subfolders with), -1 when none is open.
  int FolderFd() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

// Reads an open folder from where it stands to its end and hands every entry whose name the
// matcher accepts to `take`, in the order the folder lists them. The descriptor stays open and
// belongs to the caller; the listing needs no memory of its own beyond one shared read buffer.
void ForEachEntry(int folderFd, const wildcard::Matcher& matcher, bool needReadOnly,
                  const std::function<void(const FindEntry&)>& take);

// Opens a folder for reading even when its path is longer than PATH_MAX (component by component).
// An empty path is the current folder. Returns a file descriptor or -1.
int OpenFolder(const std::string& path);

// Opens the subfolder `name` of an open folder for reading. A symbolic link is never followed, so a
// folder that was swapped for a link since it was listed is not entered. Returns a descriptor or -1.
int OpenSubFolder(int parentFd, const char* name);

// open() and stat()/lstat() that also reach paths longer than PATH_MAX. A descriptor or -1; true
// when the status was read.
int OpenPath(const std::string& path, int flags);
bool StatPath(const std::string& path, struct stat& st, bool followLinks);

// True when there is no entry by that path any more (renamed, moved or deleted, or a folder above
// it went); false while there is one, and when it cannot be looked at (no right to the folder).
bool PathGone(const std::string& path);

}  // namespace platform
