#include "dirreader/Walker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "dirreader/ListProcs.h"
#include "platform/core/FileAttributes.h"
#include "platform/core/Hooks.h"
#include "platform/core/ResourcesLeft.h"
#include "support/Paths.h"
#include "platform/core/PathSplit.h"

namespace dirreader {

uint32_t AttributeMask(bool readOnly, bool hidden, bool system, bool archiv) {
  return (readOnly ? platform::kAttrReadOnly : 0) | (hidden ? platform::kAttrHidden : 0) |
         (system ? platform::kAttrSystem : 0) | (archiv ? platform::kAttrArchive : 0);
}

std::optional<Delivery> DeliveryOfLetter(char kind) {
  switch (kind) {
    case 'E': case 'e': return Delivery::Events;
    case 'L': case 'l': return Delivery::Lists;
    case 'B': case 'b': return Delivery::Buffers;
    case 'A': case 'a': return Delivery::Arrays;
    default: return std::nullopt;
  }
}

// Every bit of the low sixteen except the four that the filters govern.
constexpr uint32_t kAlwaysAllowed = 0xFFD8;

void ReadPattern(const std::string& folder, const std::string& pattern, bool includeSubDirs,
                 const WalkTargets& targets, char kind, uint32_t mask, WalkState& state,
                 const EntryFilter& filter) {
  PassContext ctx;
  ctx.state = &state;
  ctx.filter = filter;
  ctx.delivery = DeliveryOfLetter(kind);
  ctx.pattern = pattern;
  ctx.matcher = wildcard::Matcher(pattern);
  ctx.targets = targets;
  if (ctx.delivery == Delivery::Buffers || ctx.delivery == Delivery::Arrays) {
    ctx.reportFiles = ctx.reportFolders = true;
  } else {
    ctx.reportFiles = targets.files.Present();
    ctx.reportFolders = targets.folders.Present();
  }
  ctx.showStatus = targets.status != nullptr;
  ctx.mask = mask | kAlwaysAllowed;
  // The read-only bit costs an lstat per entry; it is only needed when it can exclude an entry.
  ctx.needReadOnly = (ctx.mask & platform::kAttrReadOnly) == 0;
  const PassMode passMode =
      (pattern != "*.*" && includeSubDirs) ? PassMode::MatchesThenSubfolders : PassMode::Matches;
  ReadFolder(ctx, folder, includeSubDirs, passMode);
}

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW;

// A folder on the way from the start folder down to the one being read: the rest of its listing
// and what it takes to reach it again.
struct Level {
  size_t pathLen = 0;  // its path is the first pathLen bytes of the walk's folder path
  int fd = -1;         // -1 while closed to spare descriptors, or when it cannot be reached again
  dev_t dev = 0;        // what it is, taken when its descriptor is closed (inode 0: unknown,
  ino_t ino = 0;        // so nothing is ever taken for it)
  std::string names;   // entries still to take: NUL-terminated names in listing order
  std::vector<uint32_t> attributes;
  // The lstat of each entry, where the listing made one (empty when it made none).
  std::vector<std::optional<platform::EntryStatus>> statuses;
  size_t namePos = 0, next = 0;

  void Keep(const platform::FindEntry& e) {
    names.append(e.name).push_back('\0');
    if (e.status || !statuses.empty()) {
      statuses.resize(attributes.size());
      statuses.push_back(e.status);
    }
    attributes.push_back(e.attributes);
  }

  bool Take(platform::FindEntry& e) {
    if (next >= attributes.size()) return false;
    size_t end = names.find('\0', namePos);
    e.name.assign(names, namePos, end - namePos);
    e.status = next < statuses.size() ? statuses[next] : std::nullopt;
    e.attributes = attributes[next++];
    namePos = end + 1;
    return true;
  }
};

// Opening failed for want of descriptors or memory, not because of the folder.
bool OutOfResources(int error) { return error == EMFILE || error == ENFILE || error == ENOMEM; }

bool SameFolder(int fd, const Level& level) {
  struct stat st;
  return fstat(fd, &st) == 0 && st.st_dev == level.dev && st.st_ino == level.ino;
}

// One pattern pass over a folder and (with includeSubDirs) everything below it. The levels form a
// stack instead of the call stack, so the depth of a tree is bounded by neither.
class FolderWalk {
 public:
  FolderWalk(const PassContext& ctx, bool includeSubDirs, PassMode passMode)
      : m_ctx(ctx), m_subDirs(includeSubDirs), m_passMode(passMode) {}
  ~FolderWalk() {
    for (Level& l : m_levels)
      if (l.fd >= 0) close(l.fd);
  }
  FolderWalk(const FolderWalk&) = delete;
  FolderWalk& operator=(const FolderWalk&) = delete;

  void Run(const std::string& start) {
    // Where few descriptors are left, the walk keeps at most half of them, so that the content
    // check has the other half for its files.
    if (const std::optional<uint64_t> left = platform::DescriptorsLeft())
      m_keepOpen = std::clamp<uint64_t>(*left / 2, 1, kOpenLevels);
    // Only the start folder is normalised: paths the walk builds end with the separator already,
    // and a name's own blanks belong to it.
    m_folder = AddBackslash(start);
    Visit(nullptr);
    platform::FindEntry entry;
    while (!m_levels.empty() && !Cut()) {
      if (!m_levels.back().Take(entry)) {
        Leave();
        continue;
      }
      if (m_passMode == PassMode::MatchesThenSubfolders) {
        // A level of the pattern search holds its subfolders only: its matches were delivered
        // when it was read.
        EnterChild(entry.name);
        continue;
      }
      const EntryClass cls = ClassifyEntry(entry, m_folder, m_ctx.mask, m_path);
      DeliverEntry(m_ctx, cls, m_path, entry);
      if (m_subDirs && cls == EntryClass::Folder) EnterChild(entry.name);
    }
  }

 private:
  void EnterChild(const std::string& name) {
    size_t parentLen = m_folder.size();
    m_folder.append(name).push_back(platform::kPathSeparator);
    if (!Visit(name.c_str())) m_folder.resize(parentLen);  // nothing of it is left to take
  }

  // One folder visit of m_folder (the start folder for name == nullptr, else the subfolder `name`
  // of the deepest level): the yield and stop test, the status, the listing. Pushes a level when
  // the folder has entries left to take, and says so.
  bool Visit(const char* name) {
    platform::YieldToEvents();
    const WalkState& w = *m_ctx.state;
    if (w.StopFlag || Cut()) return false;
    if (m_passMode == PassMode::MatchesThenSubfolders) {
      // The pattern pass of this folder alone is a visit of its own (yield and stop test).
      platform::YieldToEvents();
      if (w.StopFlag) {
        Status();
        return false;
      }
    }
    Status();
    Level level;
    level.pathLen = m_folder.size();
    level.fd = name ? OpenChild(name) : platform::OpenFolder(m_folder);
    if (level.fd < 0 && OutOfResources(errno)) return CutHere();
    if (level.fd >= 0) {
      if (m_passMode == PassMode::MatchesThenSubfolders) {
        // One listing serves this folder's matches (delivered now) and the search for subfolders
        // (entered after them, in the order they were listed).
        platform::ForEachEntry(level.fd, m_all, m_ctx.needReadOnly,
                               [&](const platform::FindEntry& e) {
                                 const EntryClass cls = ClassifyEntry(e, m_folder, m_ctx.mask, m_path);
                                 if (cls == EntryClass::Folder && m_ctx.filter.SkipsFolder(e.name)) return;
                                 if (cls != EntryClass::None && m_ctx.matcher(e.name)) {
                                   // Only a match is looked at further: its lstat where it is needed.
                                   const platform::FindEntry& f = WithStatus(level.fd, e);
                                   if (Passes(f)) DeliverEntry(m_ctx, cls, m_path, f);
                                 }
                                 if (cls == EntryClass::Folder) level.Keep(e);
                               });
      } else {
        platform::ForEachEntry(level.fd, m_ctx.matcher, m_ctx.needReadOnly,
                               [&](const platform::FindEntry& e) {
                                 const platform::FindEntry& f = WithStatus(level.fd, e);
                                 if (Passes(f)) level.Keep(f);
                               });
      }
    }
    if (m_passMode == PassMode::MatchesThenSubfolders) Status();
    if (level.attributes.empty()) {
      if (level.fd >= 0) close(level.fd);
      return false;
    }
    Push(std::move(level));
    return true;
  }

  // The entry with its lstat where the filter needs one that the listing did not make: read while
  // its folder is open, and carried on with the entry so that nothing reads it again.
  const platform::FindEntry& WithStatus(int fd, const platform::FindEntry& e) {
    if (!m_needsStatus || e.status || (e.attributes & platform::kAttrDirectory)) return e;
    m_withStatus.name = e.name;
    m_withStatus.attributes = e.attributes;
    m_withStatus.status.reset();
    struct stat st;
    if (fstatat(fd, e.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
      m_withStatus.status = platform::EntryStatus::Of(st);
    return m_withStatus;
  }

  // Whether the filter keeps the entry: a folder by its name, anything else by its lstat.
  bool Passes(const platform::FindEntry& e) const {
    if (m_filterEmpty) return true;
    if (e.attributes & platform::kAttrDirectory) return !m_ctx.filter.SkipsFolder(e.name);
    return m_ctx.filter.Keeps(e.status);
  }

  void Status() {
    if (m_ctx.showStatus) WriteStatus(m_ctx, m_folder, false);
  }

  // Opens the subfolder `name` of the deepest level; out of descriptors, with fewer levels kept
  // open. -1 (errno set) when it cannot be opened.
  int OpenChild(const char* name) {
    int parent = m_levels.empty() ? -1 : m_levels.back().fd;
    if (parent < 0) {
      errno = ENOENT;  // a level that could not be reached again: its folders are not there
      return -1;
    }
    for (;;) {
      const int fd = platform::OpenSubFolder(parent, name);
      if (fd >= 0 || (errno != EMFILE && errno != ENFILE)) return fd;
      if (!KeepFewerOpen()) return -1;
    }
  }

  bool Cut() const { return !m_ctx.state->CutAt.empty(); }
  // The walk cannot go on at m_folder: it stops there, and the reader tells its host where.
  bool CutHere() {
    m_ctx.state->CutAt = m_folder;
    return false;
  }

  // Closes the level's descriptor, knowing what it is, so that the walk can tell it again when it
  // climbs back to it.
  static void CloseLevel(Level& level) {
    struct stat st;
    if (level.fd >= 0 && fstat(level.fd, &st) == 0) {
      level.dev = st.st_dev;
      level.ino = st.st_ino;
    }
    if (level.fd >= 0) close(level.fd);
    level.fd = -1;
  }

  // Out of descriptors: closes the highest kept level but the deepest (the start folder stays
  // open too), and keeps no more open from now on. False when there is none left to close.
  bool KeepFewerOpen() {
    if (m_firstOpen < 1) m_firstOpen = 1;
    const size_t deepest = m_levels.size() - 1;
    if (m_levels.empty() || m_firstOpen >= deepest) return false;
    CloseLevel(m_levels[m_firstOpen++]);
    m_keepOpen = deepest - m_firstOpen + 1;
    return true;
  }

  void Push(Level&& level) {
    m_levels.push_back(std::move(level));
    // The start folder stays open; of the others only the deepest few.
    size_t top = m_levels.size() - 1;
    if (m_firstOpen < 1) m_firstOpen = 1;
    if (top >= m_firstOpen + m_keepOpen) CloseLevel(m_levels[m_firstOpen++]);
  }

  // The deepest level is done: back to its parent, opened again if it was closed.
  void Leave() {
    Level done = std::move(m_levels.back());
    m_levels.pop_back();
    if (!m_levels.empty()) {
      m_folder.resize(m_levels.back().pathLen);
      size_t top = m_levels.size() - 1;
      if (top > 0 && top < m_firstOpen) {
        errno = 0;
        m_levels.back().fd = Reopen(top, done.fd);
        m_firstOpen = top;
        // A level that cannot be reached again for want of descriptors would lose the rest of its
        // entries without a word: the walk stops there.
        if (m_levels.back().fd < 0 && OutOfResources(errno)) CutHere();
      }
    }
    if (done.fd >= 0) close(done.fd);
  }

  // Opens level k again: through ".." of its child, else down from the deepest open level above
  // it by name. Every step must arrive at the folder that was read before (device and inode), so a
  // folder moved or swapped during the walk is never taken for it; -1 when it cannot be reached.
  int Reopen(size_t k, int childFd) {
    if (childFd >= 0) {
      int fd = openat(childFd, "..", kFolderFlags);
      if (fd >= 0 && SameFolder(fd, m_levels[k])) return fd;
      if (fd >= 0) close(fd);
      if (fd < 0 && OutOfResources(errno)) return -1;
    }
    size_t from = k;
    while (from > 0 && m_levels[from - 1].fd < 0) --from;
    if (from == 0) return -1;
    int fd = m_levels[from - 1].fd;
    for (size_t j = from; j <= k; ++j) {
      size_t begin = m_levels[j - 1].pathLen, len = m_levels[j].pathLen - 1 - begin;
      std::string name = m_folder.substr(begin, len);
      int child = openat(fd, name.c_str(), kFolderFlags);
      if (j > from) close(fd);
      fd = child;
      if (fd < 0) return -1;
      if (!SameFolder(fd, m_levels[j])) {
        close(fd);
        return -1;
      }
    }
    return fd;
  }

  const PassContext& m_ctx;
  bool m_subDirs;
  PassMode m_passMode;
  wildcard::Matcher m_all{"*"};
  const bool m_filterEmpty = m_ctx.filter.Empty();
  const bool m_needsStatus = m_ctx.filter.NeedsStatus();
  platform::FindEntry m_withStatus;  // WithStatus's copy of an entry
  std::vector<Level> m_levels;
  size_t m_firstOpen = 1;  // levels from here to the deepest hold their descriptors
  size_t m_keepOpen = kOpenLevels;  // at most this many besides the start folder
  std::string m_folder;    // the deepest level's path (ends with the separator)
  std::string m_path;      // the path of the entry being delivered
};

}  // namespace

void ReadFolder(const PassContext& ctx, const std::string& folder, bool includeSubDirs,
                PassMode passMode) {
  FolderWalk(ctx, includeSubDirs, passMode).Run(folder);
}

EntryClass ClassifyEntry(const platform::FindEntry& entry, const std::string& folder, uint32_t mask,
                         std::string& path) {
  bool passes = (entry.attributes & mask) == entry.attributes;
  if (entry.attributes & platform::kAttrDirectory) {
    if (!passes || entry.name == "." || entry.name == "..") return EntryClass::None;
    path.assign(folder).append(entry.name).push_back(platform::kPathSeparator);
    return EntryClass::Folder;
  }
  if (!passes) return EntryClass::None;
  path.assign(folder).append(entry.name);
  return EntryClass::File;
}

void DeliverEntry(const PassContext& ctx, EntryClass cls, const std::string& path,
                  const platform::FindEntry& found) {
  if (cls == EntryClass::None) return;
  const bool isFile = cls == EntryClass::File;
  if (isFile ? ctx.reportFiles : ctx.reportFolders) {
    WalkState& w = *ctx.state;
    int32_t& counter = isFile ? w.FileCounter : w.FolderCounter;
    if (counter < INT32_MAX) ++counter;
    const Target& t = isFile ? ctx.targets.files : ctx.targets.folders;
    // An unknown kind letter delivers nothing; its entries are only counted.
    switch (ctx.delivery.value_or(Delivery::Events)) {
      case Delivery::Lists:
        if (t.list) ListAddItem(*t.list, path);
        break;
      case Delivery::Events:
        if (t.sink && ctx.delivery) {
          FoundEntry entry = FoundEntry::FromWalk(path, found.attributes);
          entry.status = found.status;
          t.sink->Take(std::move(entry));
        }
        break;
      case Delivery::Buffers:
        if (t.buffer) {
          t.buffer->append(path);
          t.buffer->push_back('\0');
        }
        break;
      case Delivery::Arrays:
        if (t.array) {
          t.array->resize(static_cast<size_t>(counter) + 1);
          (*t.array)[static_cast<size_t>(counter)] = path;
        }
        break;
    }
  }
  if (ctx.showStatus) WriteStatus(ctx, path, isFile);
}

void WriteStatus(const PassContext& ctx, const std::string& text, bool isFile) {
  if (!ctx.targets.status || (isFile && ctx.targets.statusFoldersOnly)) return;
  ctx.targets.status->SetText(text);
}

}  // namespace dirreader
