/*
 * Builds the shared icon lists once and installs them as the shell's icon source. FileIconInit
 * creates one SharedIcons object on its first call, provided a QGuiApplication exists. The
 * constructor settles the icon theme and adds image 0 and the two overlay emblems. After that,
 * IconIndex adds theme icons on demand and remembers each by key. Icon handles are numbered from 1
 * and map to icons in a table until DestroyIcon removes them. g_icons is never freed, so list
 * pointers stay valid.
 */
#include "platform/gui/SystemIcons.h"

#include <map>
#include <memory>

#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QPainter>
#include <QStandardPaths>
#include <QStringList>

#include "platform/core/PathSplit.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/ShellInfo.h"

namespace platform {
namespace {

// Without a desktop session (no platform theme) Qt knows no icon theme and no search path; the
// icons installed on the machine are then found under the XDG data folders.
void EnsureIconTheme() {
  // A theme other than hicolor counts as set by the session and nothing changes; hicolor alone, or
  // no theme, triggers the search below.
  if (!QIcon::themeName().isEmpty() && QIcon::themeName() != QLatin1String("hicolor")) return;
  QStringList paths = QIcon::themeSearchPaths();
  QStringList dataDirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
  for (const QString& d : dataDirs) {
    QString icons = d + QStringLiteral("/icons");
    // Only existing "icons" folders are added, once each, after the search paths Qt already had.
    if (!paths.contains(icons) && QDir(icons).exists()) paths << icons;
  }
  QIcon::setThemeSearchPaths(paths);
  // Theme order wins over path order: Adwaita in any path is chosen before breeze in an earlier
  // one; with none found the theme name stays as it was.
  for (const char* theme : {"Adwaita", "breeze", "hicolor"}) {
    for (const QString& p : paths) {
      if (QFile::exists(p + QLatin1Char('/') + QLatin1String(theme) + QStringLiteral("/index.theme"))) {
        QIcon::setThemeName(QLatin1String(theme));
        return;
      }
    }
  }
}

// Returns the first name the theme knows, else the fallback.
QIcon ThemeIcon(std::initializer_list<const char*> names, const QIcon& fallback) {
  for (const char* n : names) {
    QIcon icon = QIcon::fromTheme(QLatin1String(n));
    if (!icon.isNull()) return icon;
  }
  return fallback;
}

// A drawn emblem for when the theme has none: a small arrow (link) or a dot (shared).
QIcon DrawnEmblem(bool link) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(Qt::white);
  p.setPen(QPen(Qt::black, 1));
  p.drawRect(1, 1, 13, 13);
  if (link) {
    // Three strokes form an arrow from the lower left to a head at the upper right.
    p.drawLine(4, 11, 11, 4);
    p.drawLine(7, 4, 11, 4);
    p.drawLine(11, 4, 11, 8);
  } else {
    p.setBrush(QColor(40, 110, 200));
    p.drawEllipse(4, 4, 7, 7);
  }
  return QIcon(pm);
}

class SharedIcons : public ShellIconSource {
 public:
  // Both lists are made over one store and every Add goes through the small list; the first Add
  // becomes image 0, the generic file icon that IconIndex returns for unknown types.
  SharedIcons() : m_store(std::make_shared<ImageList::Store>()) {
    EnsureIconTheme();
    m_small = std::make_unique<ImageList>(QSize(16, 16), m_store);
    m_large = std::make_unique<ImageList>(QSize(32, 32), m_store);
    QFileIconProvider provider;
    m_fileFallback = provider.icon(QAbstractFileIconProvider::File);
    m_folderFallback = provider.icon(QAbstractFileIconProvider::Folder);
    m_small->Add(ThemeIcon({"text-x-generic", "application-x-generic", "unknown"}, m_fileFallback));
    int shared = m_small->Add(ThemeIcon({"emblem-shared", "emblem-default"}, DrawnEmblem(false)));
    int link = m_small->Add(ThemeIcon({"emblem-symbolic-link"}, DrawnEmblem(true)));
    m_small->SetOverlayImage(shared, 1);
    m_small->SetOverlayImage(link, 2);
  }

  int IconIndex(const std::string& path, bool folder, bool open) override {
    if (folder) {
      // An open folder never gets a special icon; a closed special folder gets its own, cached
      // under that icon name.
      const char* special = open ? nullptr : SpecialFolderIcon(path);
      if (special) return IndexOf(special, {special, "folder"}, m_folderFallback);
      if (open) return IndexOf("folder-open", {"folder-open", "folder"}, m_folderFallback);
      return IndexOf("folder", {"folder", "inode-directory"}, m_folderFallback);
    }
    QString name = QFile::decodeName(QByteArray::fromStdString(std::string(AfterLastSeparator(path))));
    QMimeType type = MimeTypeByName(m_mime, name);
    // Names the database cannot place, and the default type, all share image 0.
    if (!type.isValid() || type.isDefault()) return 0;
    QString key = type.name();
    // Cached per MIME type name, so all files of one type share an image; a type without a theme
    // icon is cached as 0 and not looked up again.
    auto hit = m_byKey.find(key);
    if (hit != m_byKey.end()) return hit->second;
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull()) icon = QIcon::fromTheme(type.genericIconName());
    int index = icon.isNull() ? 0 : m_small->Add(icon);
    m_byKey.emplace(key, index);
    return index;
  }

  // Handles count up from 1 and are never reused; the icon comes from the small list whatever size
  // is asked, and stays in the table until DestroyIcon.
  intptr_t NewIconHandle(int index, bool) override {
    intptr_t handle = ++m_lastHandle;
    m_handles.emplace(handle, m_small->Icon(index));
    return handle;
  }

  intptr_t ImageListHandle(bool small) override { return (small ? m_small : m_large)->Handle(); }

  ImageList* List(bool small) { return small ? m_small.get() : m_large.get(); }
  std::map<intptr_t, QIcon>& Handles() { return m_handles; }
  intptr_t Issued() const { return m_lastHandle; }

 private:
  // Adds the first theme icon among the names (or the fallback) once per key, then returns the
  // cached index.
  int IndexOf(const char* key, std::initializer_list<const char*> names, const QIcon& fallback) {
    QString k = QLatin1String(key);
    auto hit = m_byKey.find(k);
    if (hit != m_byKey.end()) return hit->second;
    int index = m_small->Add(ThemeIcon(names, fallback));
    m_byKey.emplace(k, index);
    return index;
  }

  static const char* SpecialFolderIcon(const std::string& path) {
    const std::string p(platform::WithoutTrailingSeparators(path));
    if (p == "/") return "drive-harddisk";
    QString q = QFile::decodeName(QByteArray::fromStdString(p));
    static const struct {
      QStandardPaths::StandardLocation where;
      const char* icon;
    } kSpecial[] = {
        {QStandardPaths::DesktopLocation, "user-desktop"},
        {QStandardPaths::DocumentsLocation, "folder-documents"},
        {QStandardPaths::DownloadLocation, "folder-download"},
        {QStandardPaths::MusicLocation, "folder-music"},
        {QStandardPaths::PicturesLocation, "folder-pictures"},
        {QStandardPaths::MoviesLocation, "folder-videos"},
        {QStandardPaths::HomeLocation, "user-home"},
    };
    // With Documents unset its location is the home path, so for the home folder that entry is
    // skipped and Home gives "user-home".
    for (const auto& s : kSpecial) {
      QString loc = QStandardPaths::writableLocation(s.where);
      // Unset locations fall back to the home folder; only the home entry may name it.
      if (!loc.isEmpty() && loc == q && (s.where == QStandardPaths::HomeLocation || loc != QDir::homePath()))
        return s.icon;
    }
    return nullptr;
  }

  std::shared_ptr<ImageList::Store> m_store;
  std::unique_ptr<ImageList> m_small, m_large;
  QIcon m_fileFallback, m_folderFallback;
  QMimeDatabase m_mime;
  // Folder keys and MIME type names share this map; MIME names contain "/", folder keys do not.
  std::map<QString, int> m_byKey;
  std::map<intptr_t, QIcon> m_handles;
  intptr_t m_lastHandle = 0;
};

SharedIcons* g_icons = nullptr;

}  // namespace

bool FileIconInit(bool) {
  if (!g_icons) {
    // Without a QGuiApplication nothing is installed, and GetShellFileInfo then returns 0 for icon
    // requests.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    g_icons = new SharedIcons();  // lives as long as the program: the lists are shared
  }
  // Installed on every call, so a later call puts these lists back even if another source was set
  // meanwhile.
  SetShellIconSource(g_icons);
  return true;
}

ImageList* SystemImageList(bool small) { return g_icons ? g_icons->List(small) : nullptr; }

QIcon IconOfHandle(intptr_t handle) {
  if (!g_icons) return {};
  auto it = g_icons->Handles().find(handle);
  return it == g_icons->Handles().end() ? QIcon() : it->second;
}

// True only for a live handle; a second destroy of the same handle returns false.
bool DestroyIcon(intptr_t handle) { return g_icons && g_icons->Handles().erase(handle) != 0; }

int LiveIconHandles() { return g_icons ? static_cast<int>(g_icons->Handles().size()) : 0; }

// Handles start at 1 and are not reused, so the last one issued equals the number issued.
int IconHandlesIssued() { return g_icons ? static_cast<int>(g_icons->Issued()) : 0; }

}  // namespace platform
