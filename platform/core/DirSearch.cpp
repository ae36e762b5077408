#include "platform/core/DirSearch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/FileAttributes.h"
#include "platform/core/Wildcard.h"

namespace platform {

uint32_t AttributesFromMode(mode_t mode, const char* name) {
  uint32_t a = 0;
  if (S_ISDIR(mode)) a |= kAttrDirectory;
  else if (S_ISREG(mode)) a |= kAttrArchive;
  else if (S_ISLNK(mode)) a |= kAttrReparse;
  else a |= kAttrSystem;
  if (!S_ISLNK(mode) && (mode & 0222) == 0) a |= kAttrReadOnly;
  if (name && name[0] == '.') a |= kAttrHidden;
  return a;
}

uint32_t AttributesOf(const char* path) {
  struct stat st;
  if (!path || !*path || !StatPath(path, st, false)) return kInvalidAttributes;
  const char* slash = nullptr;
  for (const char* p = path; *p; ++p)
    if (*p == '/' && p[1]) slash = p;
  const char* name = slash ? slash + 1 : path;
  return AttributesFromMode(st.st_mode, name);
}

namespace {
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// Splits a path into its folder (with the separator) and its last name; trailing separators of the
// path are not part of the name.
void SplitLast(const std::string& path, std::string& folder, std::string& name) {
  size_t end = path.size();
  while (end > 1 && path[end - 1] == '/') --end;
  size_t slash = path.rfind('/', end - 1);
  folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  name = path.substr(slash == std::string::npos ? 0 : slash + 1,
                     end - (slash == std::string::npos ? 0 : slash + 1));
}
}  // namespace

int OpenFolder(const std::string& path) {
  const char* p = path.empty() ? "." : path.c_str();
  int fd = open(p, kFolderFlags);
  if (fd >= 0 || errno != ENAMETOOLONG) return fd;
  // Too long for one call: walk down one component at a time (links in the given path are
  // followed, as open() itself would).
  size_t pos = 0;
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
  return openat(parentFd, name, kFolderFlags | O_NOFOLLOW);
}

int OpenPath(const std::string& path, int flags) {
  int fd = open(path.c_str(), flags | O_CLOEXEC, 0666);
  if (fd >= 0 || errno != ENAMETOOLONG) return fd;
  std::string folder, name;
  SplitLast(path, folder, name);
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
  std::string folder, name;
  SplitLast(path, folder, name);
  int dfd = OpenFolder(folder);
  if (dfd < 0) return false;
  bool ok = fstatat(dfd, name.empty() ? "." : name.c_str(), &st, flags) == 0;
  close(dfd);
  return ok;
}

struct DirSearch::Impl {
  DIR* dir = nullptr;
  std::string pattern;
  bool matchAll = false;
  bool needReadOnly = true;
  bool single = false;  // pattern without wildcards: one entry, already returned

  ~Impl() { Close(); }
  void Close() {
    if (dir) closedir(dir);
    dir = nullptr;
  }

  bool Fill(const struct dirent* de, FindEntry& e) {
    uint32_t a = 0;
    bool needStat = needReadOnly;
    switch (de->d_type) {
      case DT_DIR: a = kAttrDirectory; break;
      case DT_REG: a = kAttrArchive; break;
      case DT_LNK: a = kAttrReparse; needStat = false; break;
      case DT_FIFO: case DT_SOCK: case DT_CHR: case DT_BLK: a = kAttrSystem; break;
      default: needStat = true; break;
    }
    if (needStat) {
      struct stat st;
      if (fstatat(dirfd(dir), de->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (de->d_type == DT_UNKNOWN) return false;  // vanished: skip it
      } else {
        a = AttributesFromMode(st.st_mode, nullptr);
        if (!needReadOnly) a &= ~kAttrReadOnly;
      }
    }
    if (de->d_name[0] == '.') a |= kAttrHidden;
    e.name.assign(de->d_name);
    e.attributes = a;
    return true;
  }

  bool Advance(FindEntry& e) {
    if (!dir) return false;
    while (const struct dirent* de = readdir(dir)) {
      if (!matchAll && !wildcard::Matches(pattern, de->d_name)) continue;
      if (Fill(de, e)) return true;
    }
    return false;
  }
};

DirSearch::DirSearch() : m_impl(std::make_unique<Impl>()) {}
DirSearch::~DirSearch() = default;

bool DirSearch::First(const std::string& spec, FindEntry& entry, bool needReadOnly) {
  Close();
  size_t slash = spec.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : spec.substr(0, slash + 1);
  std::string pattern = slash == std::string::npos ? spec : spec.substr(slash + 1);
  if (pattern.empty()) return false;

  if (!wildcard::HasWildcards(pattern)) {
    struct stat st;
    if (!StatPath(spec, st, false)) return false;
    entry.name = pattern;
    entry.attributes = AttributesFromMode(st.st_mode, pattern.c_str());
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
  if (pattern.empty()) {
    close(folderFd);
    return false;
  }
  m_impl->dir = fdopendir(folderFd);
  if (!m_impl->dir) {
    close(folderFd);
    return false;
  }
  m_impl->needReadOnly = needReadOnly;
  m_impl->pattern.assign(pattern);
  m_impl->matchAll = pattern == "*" || pattern == "*.*";
  return m_impl->Advance(entry);
}

bool DirSearch::Next(FindEntry& entry) {
  if (m_impl->single) return false;
  return m_impl->Advance(entry);
}

void DirSearch::Close() {
  m_impl->Close();
  m_impl->single = false;
}

int DirSearch::FolderFd() const { return m_impl->dir ? dirfd(m_impl->dir) : -1; }

}  // namespace platform
