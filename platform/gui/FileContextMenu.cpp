/*
 * Carries out the file context menu for the items of one folder. QueryContextMenu inserts the
 * entries into a QMenu with identifiers equal to first plus each verb's offset. HandleMenuMsg
 * disables entries when that menu opens, and InvokeCommand runs a verb through the FileActions
 * functions. QueryContextMenu stores m_menu and m_first, which let HandleMenuMsg recognise its
 * menu and turn identifiers back into verbs, so it must run first. A successful rename replaces
 * the stored path, so later verbs act on the new name.
 */
#include "platform/gui/FileContextMenu.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <QAction>
#include <QFile>
#include <QInputDialog>
#include <QMenu>

#include "platform/core/Hooks.h"
#include "platform/core/PathSplit.h"
#include "platform/gui/FileActions.h"
#include "platform/gui/OneLineText.h"
#include "platform/gui/ShellExecute.h"
#include "platform/gui/WindowMessage.h"

namespace platform {
namespace {

// Paths are kept as bytes; decodeName turns them into text only for display and for the rename
// dialog.
QString Shown(const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }

// lstat rather than stat: a symbolic link whose target is gone still counts as present, because
// the link itself can still be copied, trashed or renamed.
bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

}  // namespace

FileContextMenu::FileContextMenu(std::string folder, std::vector<std::string> paths)
    : m_folder(std::move(folder)), m_paths(std::move(paths)) {}

// Each verb gets the identifier first + verb, and a verb whose identifier would pass last is left
// out. The result is one past the highest offset added. With first 100 and last 104, only verbs 0
// to 4 fit and the result is 5. When all verbs fit, the result is 9, even without "Öffnen mit …".
int32_t FileContextMenu::QueryContextMenu(QMenu* menu, unsigned indexMenu, unsigned first, unsigned last, unsigned) {
  if (!menu || m_paths.empty() || last < first) return E_INVALIDARG;
  m_menu = menu;
  m_first = first;
  QList<QAction*> existing = menu->actions();
  QAction* before = indexMenu < static_cast<unsigned>(existing.size()) ? existing[static_cast<int>(indexMenu)] : nullptr;
  unsigned used = 0;
  auto add = [&](Verb verb, const QString& text) {
    if (first + verb > last) return;
    auto* a = new QAction(text, menu);
    a->setData(static_cast<int>(first + verb));
    menu->insertAction(before, a);
    used = std::max(used, static_cast<unsigned>(verb) + 1);
    if (verb == kOpen) menu->setDefaultAction(a);
  };
  auto separator = [&] { menu->insertSeparator(before); };
  add(kOpen, QStringLiteral("Öffnen"));
  if (AppChooserAvailable()) add(kOpenWith, QStringLiteral("Öffnen mit …"));
  add(kOpenFolder, QStringLiteral("Enthaltenden Ordner öffnen"));
  separator();
  add(kCopy, QStringLiteral("Kopieren"));
  add(kCut, QStringLiteral("Ausschneiden"));
  separator();
  add(kTrash, QStringLiteral("In den Papierkorb verschieben"));
  if (m_paths.size() == 1) add(kRename, QStringLiteral("Umbenennen …"));
  separator();
  add(kCopyPath, QStringLiteral("Pfad kopieren"));
  add(kProperties, QStringLiteral("Eigenschaften"));
  return static_cast<int32_t>(used & 0xFFFF);
}

int32_t FileContextMenu::HandleMenuMsg(uint32_t msg, uintptr_t wParam, intptr_t) {
  // Only the opening of the menu that QueryContextMenu filled is handled; every other message
  // passes with S_OK.
  if (msg != WM_INITMENUPOPUP || !m_menu || reinterpret_cast<QMenu*>(wParam) != m_menu) return S_OK;
  bool allThere = true;
  for (const std::string& p : m_paths) allThere = allThere && Exists(p);
  // Cut, trash and rename change the folder's entries, so they need write access to the folder,
  // not to the items.
  const bool writable = access(m_folder.c_str(), W_OK) == 0;
  for (QAction* a : m_menu->actions()) {
    if (a->isSeparator()) continue;
    int verb = a->data().toInt() - static_cast<int>(m_first);
    switch (verb) {
      case kOpen:
      case kOpenWith:
      case kCopy:
      case kProperties:
        // Properties stays enabled when items are gone, so it can still report on them. The folder
        // and copy-path entries are never disabled here.
        a->setEnabled(allThere || verb == kProperties);
        break;
      case kCut:
      case kTrash:
      case kRename:
        a->setEnabled(allThere && writable);
        break;
      default:
        break;
    }
  }
  return S_OK;
}

int32_t FileContextMenu::InvokeCommand(const InvokeCommandInfo& info) {
  // lpVerb is the verb offset (0 to kVerbCount - 1), not the menu identifier.
  if (info.cbSize < 36 || info.lpVerb < 0 || info.lpVerb >= kVerbCount) return E_INVALIDARG;
  switch (static_cast<Verb>(info.lpVerb)) {
    case kOpen:
      for (const std::string& p : m_paths) ShellExecuteOpen(info.hwnd, p, std::string(), info.nShow);
      return S_OK;
    case kOpenWith:
      // The first path the chooser refuses ends the loop, and the paths after it are not offered.
      for (const std::string& p : m_paths)
        if (!OpenWithChooser(info.hwnd, p)) return E_FAIL;
      return S_OK;
    case kOpenFolder:
      return ShowInFileManager(m_paths) ? S_OK : E_FAIL;
    case kCopy:
    case kCut:
      PutFilesOnClipboard(m_paths, info.lpVerb == kCut);
      return S_OK;
    case kTrash: {
      QStringList failed;
      // Every path is tried; only those left in place are listed, each name on one line.
      for (const std::string& p : m_paths)
        if (!MoveToTrash(p)) failed << OneLineText(Shown(p));
      if (failed.isEmpty()) return S_OK;
      // The shell reports its own failures; nothing was deleted.
      ShowMessage("Papierkorb", ("Nicht in den Papierkorb verschoben:\n" + failed.join(QLatin1Char('\n'))).toStdString());
      return E_FAIL;
    }
    case kRename:
      if (m_paths.size() != 1) return E_INVALIDARG;
      Rename(info.hwnd);
      return S_OK;
    case kCopyPath:
      PutPathsOnClipboard(m_paths);
      return S_OK;
    case kProperties:
      ShowMessage("Eigenschaften", PropertiesText(m_paths).toStdString());
      return S_OK;
    default:
      return E_INVALIDARG;
  }
}

void FileContextMenu::Rename(QWidget* owner) {
  const std::string& path = m_paths.front();
  const std::string oldName(AfterLastSeparator(path));
  bool ok = false;
  // A line break shows as a mark; the marks left in the new name are the breaks again.
  const QString edited = QInputDialog::getText(owner, QStringLiteral("Umbenennen"), QStringLiteral("Neuer Name:"),
                                               QLineEdit::Normal, OneLineText(Shown(oldName)), &ok);
  const QString name = RestoreLineBreaks(edited, Shown(oldName));
  // Cancelling, an empty name or the unchanged name does nothing.
  if (!ok || name.isEmpty() || name == Shown(oldName)) return;
  int err = RenameEntry(path, QFile::encodeName(name).toStdString());
  if (err == 0) {
    // With folder "/" the new path becomes "/name" rather than "//name".
    m_paths.front() = (m_folder == "/" ? "" : m_folder) + "/" + QFile::encodeName(name).toStdString();
    return;
  }
  const char* text = err == EEXIST ? "Es gibt bereits ein Objekt mit diesem Namen."
                     : err == EINVAL ? "Der Name ist ungültig."
                                     : "Das Objekt konnte nicht umbenannt werden.";
  ShowMessage("Umbenennen", text);
}

}  // namespace platform
