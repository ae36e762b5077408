#include "platform/gui/ShellInfo.h"

#include <dirent.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <set>

#include <QFile>
#include <QHash>
#include <QLocale>

#include "platform/core/PathSplit.h"
#include "platform/gui/ItemIdList.h"

namespace platform {
namespace {

ShellIconSource* g_iconSource = nullptr;

struct ShareCache {
  std::string folder = "/var/lib/samba/usershares";
  bool loaded = false;
  struct timespec stamp {};
  std::set<std::string> paths;
};
ShareCache& Shares() {
  static ShareCache cache;
  return cache;
}

std::string WithoutTrailingSlash(const std::string& path) {
  return std::string(platform::WithoutTrailingSeparators(path));
}

// Re-reads the share definitions when their folder changed.
void RefreshShares(ShareCache& c) {
  struct stat st;
  if (c.folder.empty() || stat(c.folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    c.paths.clear();
    c.loaded = false;
    return;
  }
  if (c.loaded && st.st_mtim.tv_sec == c.stamp.tv_sec && st.st_mtim.tv_nsec == c.stamp.tv_nsec) return;
  c.paths.clear();
  c.loaded = true;
  c.stamp = st.st_mtim;
  DIR* dir = opendir(c.folder.c_str());
  if (!dir) return;
  int files = 0;
  while (const dirent* de = readdir(dir)) {
    if (de->d_name[0] == '.' || ++files > 4096) continue;
    std::string file = c.folder + "/" + de->d_name;
    struct stat fst;
    if (lstat(file.c_str(), &fst) != 0 || !S_ISREG(fst.st_mode) || fst.st_size > 65536) continue;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind("path=", 0) == 0) c.paths.insert(WithoutTrailingSlash(line.substr(5)));
    }
  }
  closedir(dir);
}

QString Limited(const QString& text, int chars) { return text.size() > chars ? text.left(chars) : text; }

QString NameOf(const std::string& path) {
  std::string p = WithoutTrailingSlash(path);
  if (p == "/") return QStringLiteral("/");
  return QFile::decodeName(QByteArray::fromStdString(std::string(AfterLastSeparator(p))));
}

// The database compiles some of its name patterns again for every name it is asked about, and a
// result row asks twice (type name and icon), so answers are kept per name, and type names per
// type in the locale they were made for. The database itself looks for changes on disk only every
// 5 seconds; the memo is dropped as often, and when it grows large.
struct MimeMemo {
  std::chrono::steady_clock::time_point born;
  QHash<QString, QMimeType> byName;
  QHash<QString, QString> comments;
  QLocale locale;
};
constexpr auto kMemoLifetime = std::chrono::seconds(5);
constexpr qsizetype kMemoNames = 2048;

MimeMemo& Memo() {
  thread_local MimeMemo memo;
  const auto now = std::chrono::steady_clock::now();
  if (now - memo.born > kMemoLifetime || memo.byName.size() >= kMemoNames) {
    memo.byName.clear();
    memo.comments.clear();
    memo.born = now;
  }
  return memo;
}

QString CommentOf(const QMimeType& type) {
  MimeMemo& memo = Memo();
  const QLocale locale;
  if (locale != memo.locale) {
    memo.comments.clear();
    memo.locale = locale;
  }
  const QString name = type.name();
  auto hit = memo.comments.constFind(name);
  if (hit != memo.comments.cend()) return *hit;
  QString comment = type.comment();
  memo.comments.insert(name, comment);
  return comment;
}

QString CommentOf(const QMimeDatabase& db, const char* mimeName) {
  return CommentOf(db.mimeTypeForName(QString::fromLatin1(mimeName)));
}

// The type name: special objects by their kind, files by their name. A name the database does not
// know gives no type name (the caller then builds one from the extension).
QString TypeNameOf(const std::string& path, bool byName, bool folderByName, const struct stat* st) {
  QMimeDatabase db;
  if (byName ? folderByName : S_ISDIR(st->st_mode)) return CommentOf(db, "inode/directory");
  if (!byName) {
    if (S_ISLNK(st->st_mode)) return CommentOf(db, "inode/symlink");
    if (S_ISFIFO(st->st_mode)) return CommentOf(db, "inode/fifo");
    if (S_ISSOCK(st->st_mode)) return CommentOf(db, "inode/socket");
    if (S_ISCHR(st->st_mode)) return CommentOf(db, "inode/chardevice");
    if (S_ISBLK(st->st_mode)) return CommentOf(db, "inode/blockdevice");
  }
  QMimeType type = MimeTypeByName(db, NameOf(path));
  if (!type.isValid() || type.isDefault()) return {};
  return CommentOf(type);
}

QMimeType LookUpByName(const QMimeDatabase& db, const QString& name) {
  QMimeType type = db.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
  if ((!type.isValid() || type.isDefault()) && name.startsWith(QLatin1Char('.')))
    type = db.mimeTypeForFile(QLatin1Char('x') + name, QMimeDatabase::MatchExtension);
  return type;
}

// path: the object; known: its lstat when the caller made one (only read when the call is not by
// name).
uintptr_t FileInfo(const std::string& path, uint32_t fileAttributes, const struct stat* known, ShFileInfo* info,
                   uint32_t flags) {
  if (path.empty()) return 0;
  const bool byName = (flags & SHGFI_USEFILEATTRIBUTES) != 0;
  struct stat st {};
  if (!byName) {
    if (known) st = *known;
    else if (lstat(path.c_str(), &st) != 0) return 0;
  }
  const bool folder = byName ? (fileAttributes & kShellAttrDirectory) != 0 : S_ISDIR(st.st_mode);
  ShFileInfo scratch;
  ShFileInfo& out = info ? *info : scratch;

  if (flags & SHGFI_DISPLAYNAME) out.szDisplayName = Limited(NameOf(path), kDisplayNameChars);
  if (flags & SHGFI_TYPENAME) out.szTypeName = Limited(TypeNameOf(path, byName, folder, &st), kTypeNameChars);
  if (flags & SHGFI_ATTRIBUTES) {
    uint32_t a = 0;
    if (!byName) {
      a |= SFGAO_FILESYSTEM;
      if (S_ISLNK(st.st_mode)) a |= SFGAO_LINK;
      if (folder) {
        a |= SFGAO_FOLDER;
        if (IsSharedFolder(path)) a |= SFGAO_SHARE;
      }
    } else if (folder) {
      a |= SFGAO_FOLDER;
    }
    out.dwAttributes = a;
  }
  uintptr_t result = 1;
  if (flags & (SHGFI_ICON | SHGFI_SYSICONINDEX)) {
    if (!g_iconSource) return 0;
    const bool small = (flags & SHGFI_SMALLICON) != 0;
    // A link to a folder shows the folder's icon (with the link overlay that the caller adds).
    struct stat target;
    bool iconFolder = folder || (!byName && S_ISLNK(st.st_mode) && stat(path.c_str(), &target) == 0 &&
                                 S_ISDIR(target.st_mode));
    out.iIcon = g_iconSource->IconIndex(path, iconFolder, (flags & SHGFI_OPENICON) != 0);
    if (flags & SHGFI_ICON) out.hIcon = g_iconSource->NewIconHandle(out.iIcon, small);
    if (flags & SHGFI_SYSICONINDEX) result = static_cast<uintptr_t>(g_iconSource->ImageListHandle(small));
  }
  return result;
}

}  // namespace

QMimeType MimeTypeByName(const QMimeDatabase& db, const QString& name) {
  MimeMemo& memo = Memo();
  auto hit = memo.byName.constFind(name);
  if (hit != memo.byName.cend()) return *hit;
  QMimeType type = LookUpByName(db, name);
  memo.byName.insert(name, type);
  return type;
}

void SetShellIconSource(ShellIconSource* source) { g_iconSource = source; }
ShellIconSource* CurrentShellIconSource() { return g_iconSource; }

void SetUsershareFolder(const std::string& folder) {
  ShareCache& c = Shares();
  c.folder = folder;
  c.loaded = false;
  c.paths.clear();
}

bool IsSharedFolder(const std::string& path) {
  ShareCache& c = Shares();
  RefreshShares(c);
  return !c.paths.empty() && c.paths.count(WithoutTrailingSlash(path)) != 0;
}

uintptr_t GetShellFileInfo(const std::string& path, uint32_t fileAttributes, ShFileInfo* info,
                           uint32_t flags) {
  return FileInfo(path, fileAttributes, nullptr, info, flags);
}

uintptr_t GetShellFileInfo(const std::string& path, const struct stat& st, ShFileInfo* info, uint32_t flags) {
  return FileInfo(path, S_ISDIR(st.st_mode) ? kShellAttrDirectory : 0, &st, info, flags);
}

uintptr_t GetShellFileInfo(const uint8_t* idList, uint32_t fileAttributes, ShFileInfo* info,
                           uint32_t flags) {
  if (!idList) return 0;
  return GetShellFileInfo(PathFromItemIdList(idList), fileAttributes, info, flags | SHGFI_PIDL);
}

}  // namespace platform
