#include "platform/gui/FileActions.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QDateTime>
#include <QDesktopServices>
#include <QFile>
#include <QLocale>
#include <QMimeData>
#include <QStandardPaths>

#include "platform/core/PathSplit.h"
#include "platform/core/QuotedPath.h"
#include "platform/gui/OneLineText.h"
#include "platform/gui/ShellExecute.h"
#include "platform/gui/ShellInfo.h"

namespace platform {
namespace {

std::function<bool(const std::string&)> g_chooser;

// A service of the session bus that runs or can be started.
bool SessionService(const QString& name) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || !bus.interface()) return false;
  if (bus.interface()->isServiceRegistered(name).value()) return true;
  QDBusReply<QStringList> activatable = bus.interface()->call(QStringLiteral("ListActivatableNames"));
  return activatable.isValid() && activatable.value().contains(name);
}

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kFileManager = QStringLiteral("org.freedesktop.FileManager1");

std::string ParentOf(const std::string& path) { return std::string(ParentFolder(path)); }
std::string NameOf(const std::string& path) { return std::string(AfterLastSeparator(path)); }
QString Shown(const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }

bool RoundTrips(const std::string& path) {
  return QFile::encodeName(QFile::decodeName(QByteArray::fromStdString(path))).toStdString() == path;
}

bool SameDevice(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return lstat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev;
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes the folders of `path` below `anchor` that are missing, each with mode 0700; true when
// `path` is a folder afterwards. The anchor itself must be a folder already.
bool MakeFoldersBelow(const std::string& anchor, const std::string& path) {
  if (!IsFolder(anchor)) return false;
  for (size_t i = anchor.size() + 1; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != kPathSeparator) continue;
    if (mkdir(path.substr(0, i).c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return IsFolder(path);
}

// Where the home trash is: $XDG_DATA_HOME/Trash (an absolute XDG_DATA_HOME only), else
// ~/.local/share/Trash; the anchor is the folder that must exist already ("/" or the home).
struct TrashPlace {
  std::string anchor, trash;
};

TrashPlace HomeTrashPlace() {
  const char* xdg = getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == kPathSeparator) return {"/", std::string(xdg) + "/Trash"};
  const char* home = getenv("HOME");
  std::string h = home ? home : "";
  if (h.empty())
    if (const passwd* pw = getpwuid(getuid())) h = pw->pw_dir ? pw->pw_dir : "";
  if (h.empty() || h[0] != kPathSeparator) return {};
  return {h, h + "/.local/share/Trash"};
}

// The home trash with its files/ and info/ folders, made where missing; empty when it cannot be
// had. Nothing moves before this has answered: a move into a trash that is not there would put
// the object into a folder "files" wherever a relative path happens to point.
std::string ReadyHomeTrash() {
  const TrashPlace place = HomeTrashPlace();
  if (place.trash.empty()) return {};
  if (!MakeFoldersBelow(place.anchor, place.trash + "/files") || !MakeFoldersBelow(place.anchor, place.trash + "/info"))
    return {};
  return place.trash;
}

// Renames without replacing what stands at the target: 0 or an errno value (EEXIST when it is
// taken). Where the file system lacks RENAME_NOREPLACE a hard link, which never replaces either,
// stands in for anything but a folder; a folder is then renamed after a look at the target only
// where `folders` allows it.
int MoveNoReplace(const std::string& from, const std::string& to, bool folders) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  const int err = errno;
  if (err != EINVAL && err != ENOSYS) return err;
  struct stat st;
  if (lstat(to.c_str(), &st) == 0) return EEXIST;
  if (lstat(from.c_str(), &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return !folders ? err : ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  if (link(from.c_str(), to.c_str()) != 0) return errno;
  unlink(from.c_str());
  return 0;
}

// Moves an object into the home trash (freedesktop.org layout), which must be ready: an info file
// is made first (O_EXCL keeps two moves from sharing a name), then the rename; the object is never
// copied.
bool MoveIntoHomeTrash(const std::string& path, const std::string& trash) {
  if (!SameDevice(path, trash)) return false;
  const std::string name = NameOf(path);
  const QByteArray encodedPath = QByteArray::fromStdString(path).toPercentEncoding("/");
  for (int n = 1; n < 10000; ++n) {
    std::string candidate = n == 1 ? name : name + "." + std::to_string(n);
    std::string info = trash + "/info/" + candidate + ".trashinfo";
    int fd = open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    QByteArray text = "[Trash Info]\nPath=" + encodedPath + "\nDeletionDate=" +
                      QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() + "\n";
    bool written = write(fd, text.constData(), static_cast<size_t>(text.size())) == text.size();
    close(fd);
    const int moved = written ? MoveNoReplace(path, trash + "/files/" + candidate, true) : EIO;
    if (moved == 0) return true;
    unlink(info.c_str());
    if (moved != EEXIST) return false;  // EEXIST: a stray file without its info file, try the next name
  }
  return false;
}

QString PermissionText(mode_t m) {
  const char* bits = "rwxrwxrwx";
  QString s;
  for (int i = 0; i < 9; ++i) s += (m & (0400 >> i)) ? QLatin1Char(bits[i]) : QLatin1Char('-');
  return s;
}

}  // namespace

void SetAppChooser(std::function<bool(const std::string&)> chooser) { g_chooser = std::move(chooser); }

bool AppChooserAvailable() {
  if (g_chooser) return true;
  static std::optional<bool> portal;
  if (!portal) portal = SessionService(kPortal);
  return *portal;
}

bool OpenWithChooser(QWidget*, const std::string& path) {
  if (g_chooser) return g_chooser(path);
  if (!AppChooserAvailable()) return false;
  // The portal takes the file as a descriptor: the exact object, whatever its name's bytes.
  int fd = open(path.c_str(), O_PATH | O_CLOEXEC);
  if (fd < 0) return false;
  QDBusMessage call = QDBusMessage::createMethodCall(kPortal, QStringLiteral("/org/freedesktop/portal/desktop"),
                                                     QStringLiteral("org.freedesktop.portal.OpenURI"),
                                                     QStringLiteral("OpenFile"));
  QVariantMap options;
  options.insert(QStringLiteral("ask"), true);
  call << QString() << QVariant::fromValue(QDBusUnixFileDescriptor(fd)) << options;
  close(fd);
  return QDBusConnection::sessionBus().send(call);
}

bool ShowInFileManager(const std::vector<std::string>& paths) {
  if (paths.empty()) return false;
  static std::optional<bool> manager;
  if (!manager) manager = SessionService(kFileManager);
  if (*manager) {
    QStringList uris;
    for (const std::string& p : paths) uris << QString::fromLatin1(LocalFileUrl(p).toEncoded());
    QDBusMessage call = QDBusMessage::createMethodCall(kFileManager, QStringLiteral("/org/freedesktop/FileManager1"),
                                                       kFileManager, QStringLiteral("ShowItems"));
    call << uris << QString();
    if (QDBusConnection::sessionBus().send(call)) return true;
  }
  return QDesktopServices::openUrl(LocalFileUrl(ParentOf(paths.front())));
}

QString PastablePath(const std::string& path) { return Shown(QuotedPath(path)); }

QMimeData* FilesMimeData(const std::vector<std::string>& paths) {
  QByteArray uriList;
  QStringList lines;
  for (const std::string& p : paths) {
    uriList += LocalFileUrl(p).toEncoded() + "\r\n";
    lines << PastablePath(p);
  }
  auto* data = new QMimeData;
  data->setData(QStringLiteral("text/uri-list"), uriList);
  data->setText(lines.join(QLatin1Char('\n')));
  return data;
}

void PutFilesOnClipboard(const std::vector<std::string>& paths, bool cut) {
  QByteArray gnome = cut ? "cut" : "copy";
  for (const std::string& p : paths) gnome += "\n" + LocalFileUrl(p).toEncoded();
  QMimeData* data = FilesMimeData(paths);
  data->setData(QStringLiteral("x-special/gnome-copied-files"), gnome);
  if (cut) data->setData(QStringLiteral("application/x-kde-cutselection"), "1");
  QApplication::clipboard()->setMimeData(data);
}

void PutPathsOnClipboard(const std::vector<std::string>& paths) {
  QStringList lines;
  for (const std::string& p : paths) lines << PastablePath(p);
  QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

std::string HomeTrashFolder() { return HomeTrashPlace().trash; }

bool MoveToTrash(const std::string& path) {
  struct stat st;
  if (path.empty() || lstat(path.c_str(), &st) != 0) return false;
  const std::string trash = ReadyHomeTrash();
  if (trash.empty()) return false;
  if (SameDevice(path, trash)) return MoveIntoHomeTrash(path, trash);
  // Another file system has a trash of its own at its top, which Qt finds; Qt falls back to its
  // idea of the home trash, so it is asked only where that is the one made ready here.
  const QString qtHomeTrash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
  if (!RoundTrips(path) || QFile::encodeName(qtHomeTrash).toStdString() != trash) return false;
  return QFile::moveToTrash(QFile::decodeName(QByteArray::fromStdString(path)));
}

int RenameEntry(const std::string& path, const std::string& newName) {
  if (newName.empty() || newName == "." || newName == ".." || newName.find('/') != std::string::npos ||
      newName.find('\0') != std::string::npos)
    return EINVAL;
  const std::string parent = ParentOf(path);
  const std::string target = (parent == "/" ? "" : parent) + "/" + newName;
  if (target == path) return 0;
  return MoveNoReplace(path, target, false);
}

QString PropertiesText(const std::vector<std::string>& paths) {
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
  if (paths.empty()) return {};
  QStringList lines;
  if (paths.size() == 1) {
    const std::string& p = paths.front();
    ShFileInfo info;
    GetShellFileInfo(p, 0, &info, SHGFI_TYPENAME);
    lines << QStringLiteral("Name: ") + OneLineText(Shown(NameOf(p)));
    lines << QStringLiteral("Ort: ") + OneLineText(Shown(ParentOf(p)));
    if (!info.szTypeName.isEmpty()) lines << QStringLiteral("Typ: ") + info.szTypeName;
    struct stat st;
    if (lstat(p.c_str(), &st) == 0) {
      if (S_ISLNK(st.st_mode)) {
        char target[4096];
        ssize_t n = readlink(p.c_str(), target, sizeof target);
        if (n > 0) lines << QStringLiteral("Ziel: ") + OneLineText(Shown(std::string(target, static_cast<size_t>(n))));
      }
      if (S_ISREG(st.st_mode)) lines << QStringLiteral("Größe: ") + locale.toString(static_cast<qlonglong>(st.st_size)) + QStringLiteral(" Bytes");
      lines << QStringLiteral("Geändert: ") +
                   QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
      lines << QStringLiteral("Rechte: ") + PermissionText(st.st_mode);
      if (const passwd* pw = getpwuid(st.st_uid)) lines << QStringLiteral("Besitzer: ") + Shown(pw->pw_name);
    } else {
      lines << QStringLiteral("Nicht mehr vorhanden");
    }
  } else {
    long long total = 0;
    for (const std::string& p : paths) {
      struct stat st;
      if (lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode)) total += st.st_size;
    }
    lines << QString::number(paths.size()) + QStringLiteral(" Objekte");
    lines << QStringLiteral("Ort: ") + OneLineText(Shown(ParentOf(paths.front())));
    lines << QStringLiteral("Größe der Dateien: ") + locale.toString(total) + QStringLiteral(" Bytes");
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace platform
