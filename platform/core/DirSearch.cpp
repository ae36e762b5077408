/*
 * Lists folders and reads path status through raw descriptors, and reaches paths longer than
 * PATH_MAX by opening them one component at a time. ListingReader reads getdents64 records into
 * buffers taken from a small pool kept per thread, and turns each record into a FindEntry. It
 * calls fstatat only when the type is unknown or the read-only bit is asked for. DirSearch owns
 * one folder descriptor, a reader and a matcher between First/FirstInFolder and Close.
 * ForEachEntry drives the same reader to the end over a descriptor that the caller owns.
 */
#include "platform/core/DirSearch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "platform/core/FileAttributes.h"
#include "platform/core/PathSplit.h"
#include "platform/core/Wildcard.h"

namespace platform {

uint32_t AttributesFromMode(mode_t mode, const char* name) {
  uint32_t a = 0;
  if (S_ISDIR(mode)) a |= kAttrDirectory;
  else if (S_ISREG(mode)) a |= kAttrArchive;
  else if (S_ISLNK(mode)) a |= kAttrReparse;
  else a |= kAttrSystem;
  // The entry counts as read-only only when no write bit is set for owner, group or others; for
  // example, a regular file with mode 0444 gives 0x20 | 0x1 = 0x21. Links are never marked
  // read-only.
  if (!S_ISLNK(mode) && (mode & 0222) == 0) a |= kAttrReadOnly;
  // name may be null; ListingReader passes nullptr and sets the hidden bit itself.
  if (name && name[0] == '.') a |= kAttrHidden;
  return a;
}

uint32_t AttributesOf(const char* path) {
  struct stat st;
  if (!path || !*path || !StatPath(path, st, false)) return kInvalidAttributes;
  // Only the name's first character counts (a leading dot hides it).
  const std::string name(LastName(path));
  return AttributesFromMode(st.st_mode, name.c_str());
}

namespace {
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

}  // namespace

int OpenFolder(const std::string& path) {
  const char* p = path.empty() ? "." : path.c_str();
  int fd = open(p, kFolderFlags);
  // Only ENAMETOOLONG gets the slow walk; every other failure returns -1 with errno as open left
  // it.
  if (fd >= 0 || errno != ENAMETOOLONG) return fd;
  // Too long for one call: walk down one component at a time (links in the given path are
  // followed, as open() itself would).
  size_t pos = 0;
  // A relative path starts from ".". Each step closes the parent, so a failed component ends the
  // loop with fd == -1. Empty parts from "//" or a trailing "/" are skipped; for example, "a//b/"
  // opens "a", then "b".
  fd = open(path[0] == '/' ? "/" : ".", kFolderFlags);
  while (fd >= 0 && pos < path.size()) {
    size_t next = path.find('/', pos);
    if (next == std::string::npos) next = path.size();
    std::string part = path.substr(pos, next - pos);
    pos = next + 1;
    if (part.empty()) continue;
    int child = openat(fd, part.c_str(), kFolderFlags);
    close(fd);
    fd = child;
  }
  return fd;
}

int OpenSubFolder(int parentFd, const char* name) {
  // With O_NOFOLLOW, a final component that is a link makes the open fail instead of being
  // followed.
  return openat(parentFd, name, kFolderFlags | O_NOFOLLOW);
}

int OpenPath(const std::string& path, int flags) {
  int fd = open(path.c_str(), flags | O_CLOEXEC, 0666);
  if (fd >= 0 || errno != ENAMETOOLONG) return fd;
  // The folder is opened component-wise and the last name is opened relative to it. An empty name,
  // as from a trailing "/", opens the folder itself.
  const FolderAndName parts = SplitFolderAndName(path);
  const std::string folder(parts.folder), name(parts.name);
  int dfd = OpenFolder(folder);
  if (dfd < 0) return -1;
  fd = openat(dfd, name.empty() ? "." : name.c_str(), flags | O_CLOEXEC, 0666);
  close(dfd);
  return fd;
}

bool StatPath(const std::string& path, struct stat& st, bool followLinks) {
  int flags = followLinks ? 0 : AT_SYMLINK_NOFOLLOW;
  if (path.empty()) return false;
  if (fstatat(AT_FDCWD, path.c_str(), &st, flags) == 0) return true;
  if (errno != ENAMETOOLONG) return false;
  const FolderAndName parts = SplitFolderAndName(path);
  const std::string folder(parts.folder), name(parts.name);
  int dfd = OpenFolder(folder);
  if (dfd < 0) return false;
  bool ok = fstatat(dfd, name.empty() ? "." : name.c_str(), &st, flags) == 0;
  close(dfd);
  return ok;
}

bool PathGone(const std::string& path) {
  struct stat st;
  if (path.empty() || StatPath(path, st, false)) return false;
  // errno comes from the failed lookup. ENOTDIR means a component above is no longer a folder;
  // EACCES and other errors give false.
  return errno == ENOENT || errno == ENOTDIR;
}

namespace {
// Folder listings are read with getdents64 into buffers that are kept for the next folder, so a
// walk does not allocate one for every folder it reads (a few are kept, for the searches that run
// while another one is open).
constexpr size_t kListingBuffer = 32 * 1024;

struct BufferPool {
  std::vector<std::unique_ptr<char[]>> free;
};
// Because the pool is thread_local, no locking is needed, and a buffer never moves between
// threads.
thread_local BufferPool t_pool;

std::unique_ptr<char[]> TakeBuffer() {
  if (t_pool.free.empty()) return std::make_unique<char[]>(kListingBuffer);
  std::unique_ptr<char[]> b = std::move(t_pool.free.back());
  t_pool.free.pop_back();
  return b;
}

void GiveBuffer(std::unique_ptr<char[]> b) {
  // A null buffer is ignored, and beyond four pooled buffers the buffer is simply freed.
  if (b && t_pool.free.size() < 4) t_pool.free.push_back(std::move(b));
}

// The entries of one open folder, read with getdents64 (the descriptor is not owned).
class ListingReader {
 public:
  ListingReader(int fd, bool needReadOnly) : m_fd(fd), m_needReadOnly(needReadOnly) {}
  // This returns the buffer when the reader is destroyed before its folder was listed to the end.
  ~ListingReader() { GiveBuffer(std::move(m_buffer)); }
  ListingReader(const ListingReader&) = delete;
  ListingReader& operator=(const ListingReader&) = delete;

  // The next entry that the matcher accepts; false at the end of the folder.
  bool Advance(const wildcard::Matcher& matcher, FindEntry& e) {
    while (const struct dirent64* de = NextRaw()) {
      if (!matcher(de->d_name)) continue;
      if (Fill(de, e)) return true;
    }
    return false;
  }

 private:
  const struct dirent64* NextRaw() {
    for (;;) {
      if (m_pos < m_filled) {
        // d_reclen is the size of the whole record, so adding it reaches the next record in the
        // buffer.
        auto* de = reinterpret_cast<const struct dirent64*>(m_buffer.get() + m_pos);
        m_pos += de->d_reclen;
        return de;
      }
      if (m_ended) return nullptr;
      // The buffer is taken only when a read is due, so a finished listing does not hold one.
      if (!m_buffer) m_buffer = TakeBuffer();
      ssize_t n = getdents64(m_fd, m_buffer.get(), kListingBuffer);
      // A read error ends the listing exactly like the end of the folder.
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // Listed to the end: the buffer can serve the next folder while this one stays open.
        m_ended = true;
        m_filled = m_pos = 0;
        GiveBuffer(std::move(m_buffer));
        return nullptr;
      }
      m_filled = static_cast<size_t>(n);
      m_pos = 0;
    }
  }

  bool Fill(const struct dirent64* de, FindEntry& e) {
    uint32_t a = 0;
    bool needStat = m_needReadOnly;
    switch (de->d_type) {
      case DT_DIR: a = kAttrDirectory; break;
      case DT_REG: a = kAttrArchive; break;
      // A link skips the stat even when the read-only bit is asked for, because AttributesFromMode
      // never marks links read-only.
      case DT_LNK: a = kAttrReparse; needStat = false; break;
      case DT_FIFO: case DT_SOCK: case DT_CHR: case DT_BLK: a = kAttrSystem; break;
      // Covers DT_UNKNOWN, from file systems that do not fill d_type: only a stat can tell the
      // type.
      default: needStat = true; break;
    }
    e.status.reset();
    if (needStat) {
      struct stat st;
      if (fstatat(m_fd, de->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        // If the type was known, the attributes from d_type stand and status stays empty. If the
        // type is unknown, nothing can be said about the entry, so it is skipped.
        if (de->d_type == DT_UNKNOWN) return false;  // vanished: skip it
      } else {
        a = AttributesFromMode(st.st_mode, nullptr);
        // Cleared when not asked for, so an entry whose type forced a stat reports the same bits
        // as one that needed none.
        if (!m_needReadOnly) a &= ~kAttrReadOnly;
        e.status = EntryStatus::Of(st);
      }
    }
    if (de->d_name[0] == '.') a |= kAttrHidden;
    e.name.assign(de->d_name);
    e.attributes = a;
    return true;
  }

  int m_fd;
  bool m_needReadOnly;
  std::unique_ptr<char[]> m_buffer;
  size_t m_filled = 0, m_pos = 0;
  bool m_ended = false;
};

}  // namespace

void ForEachEntry(int folderFd, const wildcard::Matcher& matcher, bool needReadOnly,
                  const std::function<void(const FindEntry&)>& take) {
  if (folderFd < 0) return;
  ListingReader reader(folderFd, needReadOnly);
  // e is reused for every entry, so take must copy whatever it keeps.
  FindEntry e;
  while (reader.Advance(matcher, e)) take(e);
}

struct DirSearch::Impl {
  int fd = -1;
  std::optional<ListingReader> reader;
  wildcard::Matcher matcher;
  bool single = false;  // pattern without wildcards: one entry, already returned

  ~Impl() { Close(); }
  void Close() {
    // The reader goes first because it reads from fd.
    reader.reset();
    if (fd >= 0) close(fd);
    fd = -1;
  }
  // No reader means a single-name search or a closed one, so there is no further entry.
  bool Advance(FindEntry& e) { return reader && reader->Advance(matcher, e); }
};

DirSearch::DirSearch() : m_impl(std::make_unique<Impl>()) {}
DirSearch::~DirSearch() = default;

bool DirSearch::First(const std::string& spec, FindEntry& entry, bool needReadOnly) {
  Close();
  size_t slash = LastSeparator(spec);
  std::string folder = slash == std::string::npos ? std::string() : spec.substr(0, slash + 1);
  std::string pattern = slash == std::string::npos ? spec : spec.substr(slash + 1);
  if (pattern.empty()) return false;

  // A plain name is looked up with lstat on the whole spec; no folder is opened, and letter case
  // is up to the file system.
  if (!wildcard::HasWildcards(pattern)) {
    struct stat st;
    if (!StatPath(spec, st, false)) return false;
    entry.name = pattern;
    entry.attributes = AttributesFromMode(st.st_mode, pattern.c_str());
    entry.status = EntryStatus::Of(st);
    if (!needReadOnly) entry.attributes &= ~kAttrReadOnly;
    m_impl->single = true;
    return true;
  }

  int fd = OpenFolder(folder);
  if (fd < 0) return false;
  return FirstInFolder(fd, pattern, entry, needReadOnly);
}

bool DirSearch::FirstInFolder(int folderFd, std::string_view pattern, FindEntry& entry,
                              bool needReadOnly) {
  Close();
  if (folderFd < 0) return false;
  // The descriptor is stored before the pattern check, so Close releases it on the failure path
  // too.
  m_impl->fd = folderFd;
  if (pattern.empty()) {
    Close();
    return false;
  }
  m_impl->reader.emplace(folderFd, needReadOnly);
  m_impl->matcher = wildcard::Matcher(pattern);
  // If no entry matches, this returns false, but the descriptor stays open until Close.
  return m_impl->Advance(entry);
}

bool DirSearch::Next(FindEntry& entry) {
  if (m_impl->single) return false;
  return m_impl->Advance(entry);
}

void DirSearch::Close() {
  m_impl->Close();
  // Impl::Close leaves the flag alone, so it is reset here; otherwise Next after a new folder
  // search would still stop at once.
  m_impl->single = false;
}

int DirSearch::FolderFd() const { return m_impl->fd; }

}  // namespace platform
