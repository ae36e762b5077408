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

std::string ParentOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}
std::string NameOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
QString Shown(const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }

bool RoundTrips(const std::string& path) {
  return QFile::encodeName(QFile::decodeName(QByteArray::fromStdString(path))).toStdString() == path;
}

bool SameDevice(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return lstat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev;
}

bool MakeFolder(const std::string& path) { return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST; }

// The freedesktop.org trash for a name that is not valid UTF-8 (Qt's own takes names as text):
// an info file is made first (O_EXCL keeps two moves from sharing a name), then the rename; the
// object is never copied.
bool MoveToHomeTrashExact(const std::string& path) {
  const std::string trash = HomeTrashFolder();
  if (trash.empty()) return false;
  std::string base = trash.substr(0, trash.find_last_of('/'));
  if (!MakeFolder(base) || !MakeFolder(trash) || !MakeFolder(trash + "/files") || !MakeFolder(trash + "/info"))
    return false;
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
    std::string target = trash + "/files/" + candidate;
    struct stat st;
    if (written && lstat(target.c_str(), &st) == 0) {  // a stray file without its info file
      unlink(info.c_str());
      continue;
    }
    if (!written || ::rename(path.c_str(), target.c_str()) != 0) {
      unlink(info.c_str());
      return false;
    }
    return true;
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

void PutFilesOnClipboard(const std::vector<std::string>& paths, bool cut) {
  QByteArray uriList, gnome = cut ? "cut" : "copy";
  QString text;
  for (const std::string& p : paths) {
    QByteArray uri = LocalFileUrl(p).toEncoded();
    uriList += uri + "\r\n";
    gnome += "\n" + uri;
    text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + Shown(p);
  }
  auto* data = new QMimeData;
  data->setData(QStringLiteral("text/uri-list"), uriList);
  data->setData(QStringLiteral("x-special/gnome-copied-files"), gnome);
  if (cut) data->setData(QStringLiteral("application/x-kde-cutselection"), "1");
  data->setText(text);
  QApplication::clipboard()->setMimeData(data);
}

std::string HomeTrashFolder() {
  const char* xdg = getenv("XDG_DATA_HOME");
  std::string data;
  if (xdg && xdg[0] == '/') {
    data = xdg;
  } else {
    const char* home = getenv("HOME");
    std::string h = home ? home : "";
    if (h.empty())
      if (const passwd* pw = getpwuid(getuid())) h = pw->pw_dir ? pw->pw_dir : "";
    if (h.empty()) return {};
    data = h + "/.local/share";
  }
  return data + "/Trash";
}

bool MoveToTrash(const std::string& path) {
  struct stat st;
  if (path.empty() || lstat(path.c_str(), &st) != 0) return false;
  if (RoundTrips(path)) return QFile::moveToTrash(QFile::decodeName(QByteArray::fromStdString(path)));
  return MoveToHomeTrashExact(path);
}

int RenameEntry(const std::string& path, const std::string& newName) {
  if (newName.empty() || newName == "." || newName == ".." || newName.find('/') != std::string::npos ||
      newName.find('\0') != std::string::npos)
    return EINVAL;
  const std::string parent = ParentOf(path);
  const std::string target = (parent == "/" ? "" : parent) + "/" + newName;
  if (target == path) return 0;
  if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
  int err = errno;
  if (err != EINVAL && err != ENOSYS) return err;
  // A file system without RENAME_NOREPLACE: a hard link never replaces either (files only).
  struct stat st;
  if (lstat(target.c_str(), &st) == 0) return EEXIST;
  if (lstat(path.c_str(), &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return err;
  if (link(path.c_str(), target.c_str()) != 0) return errno;
  unlink(path.c_str());
  return 0;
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
    lines << QStringLiteral("Name: ") + Shown(NameOf(p));
    lines << QStringLiteral("Ort: ") + Shown(ParentOf(p));
    if (!info.szTypeName.isEmpty()) lines << QStringLiteral("Typ: ") + info.szTypeName;
    struct stat st;
    if (lstat(p.c_str(), &st) == 0) {
      if (S_ISLNK(st.st_mode)) {
        char target[4096];
        ssize_t n = readlink(p.c_str(), target, sizeof target);
        if (n > 0) lines << QStringLiteral("Ziel: ") + Shown(std::string(target, static_cast<size_t>(n)));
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
    lines << QStringLiteral("Ort: ") + Shown(ParentOf(paths.front()));
    lines << QStringLiteral("Größe der Dateien: ") + locale.toString(total) + QStringLiteral(" Bytes");
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace platform
