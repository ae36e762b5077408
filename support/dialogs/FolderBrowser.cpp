/*
 * Runs the folder browser through the current DialogBackend with BrowseNotifyProc as its
 * notification procedure. The two share the start folder through a module variable, which
 * BrowseForFolder sets before the backend runs so the procedure finds it at initialization. The
 * confirmed path gets a trailing separator. Unless names are kept as they are, it also takes the
 * upper-case spelling when FolderWithCase finds that it names the same folder.
 */
#include "support/dialogs/FolderBrowser.h"

#include <sys/stat.h>

#include <QFile>

#include "support/Paths.h"
#include "support/dialogs/DialogBackend.h"
#include "platform/core/PathSplit.h"

namespace {
// Module state: one browser at a time reads it from its notification procedure.
QString g_browseStartFolder;

QString RemoveTrailingSeparator(const QString& s) {
  return QString::fromStdString(RemoveBackslash(s.toStdString()));
}
}  // namespace

uint32_t BrowseFlags(int statusLine, bool newStyle) {
  // Any non-zero statusLine asks for the status line.
  uint32_t flags = statusLine == 0 ? kBifReturnOnlyFsDirs : kBifReturnOnlyFsDirs | kBifStatusText;
  if (newStyle) flags |= kBifNewDialogStyle;
  return flags;
}

QString BrowseStartFolder() { return g_browseStartFolder; }

QString BrowseForFolder(QWidget* owner, QString caption, QString& startFolder, int statusLine,
                        bool namesAsIs, bool newStyle) {
  QString result;
  caption = QString::fromStdString(TrimSpaces(caption.toStdString()));
  startFolder = RemoveTrailingSeparator(startFolder);
  g_browseStartFolder = startFolder + QChar(u'\0');

  BrowseRecord record;
  record.owner = owner;
  record.root = 0;
  record.title = caption;
  record.flags = BrowseFlags(statusLine, newStyle);
  record.callback = &BrowseNotifyProc;
  record.data = 0;

  std::optional<QString> chosen = CurrentDialogBackend().BrowseForFolder(record);
  if (chosen) {
    QString path = *chosen;
    int nul = path.indexOf(QChar(u'\0'));
    if (nul >= 0) path.truncate(nul);
    // Not trimmed: blanks at either end are part of a Linux folder name.
    if (!path.isEmpty()) {
      if (!path.endsWith(QChar(platform::kPathSeparator))) path += QChar(platform::kPathSeparator);
    }
    result = path;
  }
  // On cancel the result is empty, and FolderWithCase returns it unchanged since both texts are
  // equal.
  if (!namesAsIs) result = FolderWithCase(result, result.toUpper());
  return result;
}

int BrowseNotifyProc(BrowseDialogWindow& dialog, unsigned msg, const QString& path, intptr_t) {
  if (msg == kBffmInitialized) {
    QString start = g_browseStartFolder;
    int nul = start.indexOf(QChar(u'\0'));
    if (nul >= 0) start.truncate(nul);
    dialog.SetSelection(start);
  } else if (msg == kBffmSelChanged) {
    if (!path.isEmpty()) dialog.SetStatusText(path);
  }
  return 0;
}

QString FolderWithCase(const QString& path, const QString& changed) {
  // The paths are turned into file-system bytes for stat and SameObjectSpelling. A path that does
  // not exist or is no folder is kept as it is.
  const std::string p = QFile::encodeName(path).toStdString();
  struct stat st {};
  if (path == changed || stat(p.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return path;
  return SameObjectSpelling(p, QFile::encodeName(changed).toStdString()) == p ? path : changed;
}
