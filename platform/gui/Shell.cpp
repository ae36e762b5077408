/*
 * Offers a shell-folder interface over the file system and popup-menu calls over QMenu.
 * GetDesktopFolder yields the root folder: its ParseDisplayName turns absolute paths into item id
 * lists, BindToObject opens the folder an id list names, and GetUIObjectOf builds a file context
 * menu for direct children. TrackPopupMenu shows a menu either through exec or through a chooser
 * set by SetPopupChooser.
 */
#include "platform/gui/Shell.h"

#include <sys/stat.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QWidget>

#include "platform/gui/FileContextMenu.h"
#include "platform/gui/ItemIdList.h"
#include "platform/gui/WindowMessage.h"

namespace platform {
namespace {

PopupChooser g_chooser;

// Avoids a double slash under the root: Join("/", "a") gives "/a", Join("/x", "a") gives "/x/a".
std::string Join(const std::string& folder, std::string_view name) {
  return (folder == "/" ? std::string() : folder) + "/" + std::string(name);
}

// A folder of the file system.
class FileSystemFolder : public ShellFolder {
 public:
  explicit FileSystemFolder(std::string path) : m_path(std::move(path)) {}

  int32_t ParseDisplayName(QWidget*, const std::string& name, uint8_t** idList) override {
    if (!idList) return E_INVALIDARG;
    *idList = nullptr;
    // The desktop parses absolute paths, other folders names relative to themselves.
    const bool absolute = !name.empty() && name[0] == '/';
    if (name.empty() || absolute != (m_path == "/")) return E_INVALIDARG;
    std::string full = absolute ? name : Join(m_path, name);
    struct stat st;
    // lstat does not follow links, so a dangling symlink still parses.
    if (lstat(full.c_str(), &st) != 0) return kFileNotFound;
    *idList = ItemIdListFromPath(absolute ? name : "/" + name);
    return *idList ? S_OK : E_INVALIDARG;
  }

  int32_t BindToObject(const uint8_t* idList, std::unique_ptr<ShellFolder>* folder) override {
    if (!idList || !folder) return E_INVALIDARG;
    std::string relative = PathFromItemIdList(idList);
    // An id list of "/" names this folder itself; under the root the relative path is already
    // absolute.
    std::string target = relative == "/" ? m_path : (m_path == "/" ? relative : m_path + relative);
    struct stat st;
    // stat follows links, so a link to a directory can be bound.
    if (stat(target.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kFileNotFound;
    *folder = std::make_unique<FileSystemFolder>(target);
    return S_OK;
  }

  int32_t GetUIObjectOf(QWidget*, unsigned count, uint8_t* const* children, std::unique_ptr<ContextMenu>* menu) override {
    if (!menu || !children) return E_INVALIDARG;
    std::vector<std::string> paths;
    for (unsigned i = 0; i < count; ++i) {
      const uint8_t* child = children[i];
      // Only one-item lists name children; an empty list names nothing (never the folder itself).
      if (ItemSize(child) < 2 || ItemSize(child + ItemSize(child)) != 0) continue;
      std::string path = Join(m_path, ItemComponent(child));
      struct stat st;
      // Children that no longer exist are dropped; the call fails only when none remain.
      if (lstat(path.c_str(), &st) == 0) paths.push_back(std::move(path));
    }
    if (paths.empty()) return E_FAIL;
    *menu = std::make_unique<FileContextMenu>(m_path, std::move(paths));
    return S_OK;
  }

  std::string Path() const override { return m_path; }

 private:
  std::string m_path;
};

}  // namespace

int32_t GetDesktopFolder(std::unique_ptr<ShellFolder>* folder) {
  if (!folder) return E_INVALIDARG;
  *folder = std::make_unique<FileSystemFolder>("/");
  return S_OK;
}

QMenu* CreatePopupMenu() { return new QMenu(); }

bool DestroyMenu(QMenu* menu) {
  if (!menu) return false;
  delete menu;
  return true;
}

void SetPopupChooser(PopupChooser chooser) { g_chooser = std::move(chooser); }

int TrackPopupMenu(QMenu* menu, uint32_t flags, QPoint screen, QWidget* owner) {
  if (!menu) return 0;
  if (owner) {
    // The owner gets WM_INITMENUPOPUP before the menu shows, so it can fill or enable items first.
    WindowMessage init(WM_INITMENUPOPUP, reinterpret_cast<uintptr_t>(menu), 0);
    QCoreApplication::sendEvent(owner, &init);
  }
  int chosen = 0;
  if (g_chooser) {
    chosen = g_chooser(menu, screen);
  } else {
    QAction* a = menu->exec(screen);
    // The command id is the action's data; dismissing the menu gives 0.
    chosen = a ? a->data().toInt() : 0;
  }
  // Without TPM_RETURNCMD only whether a command was chosen is returned, as 1 or 0.
  return (flags & TPM_RETURNCMD) ? chosen : (chosen != 0);
}

}  // namespace platform
