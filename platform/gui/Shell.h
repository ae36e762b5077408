#pragma once
// Our small shell: the namespace of the file system as folder objects (IShellFolder) that parse
// paths into item identifier lists, bind to subfolders and hand out a context menu object
// (IContextMenu, IContextMenu2) for items of one folder; and the popup menu functions. The
// desktop is the root folder "/". Results are COM-style codes: 0 (S_OK) or a negative error.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QPoint>

class QMenu;
class QWidget;

namespace platform {

constexpr int32_t S_OK = 0;
constexpr int32_t E_FAIL = static_cast<int32_t>(0x80004005);
constexpr int32_t E_INVALIDARG = static_cast<int32_t>(0x80070057);
constexpr int32_t E_NOINTERFACE = static_cast<int32_t>(0x80004002);
constexpr int32_t kFileNotFound = static_cast<int32_t>(0x80070002);
inline bool Succeeded(int32_t hr) { return hr >= 0; }

constexpr unsigned CMF_NORMAL = 0x0;
constexpr unsigned CMF_EXPLORE = 0x4;
constexpr uint32_t TPM_RIGHTBUTTON = 0x2;
constexpr uint32_t TPM_RETURNCMD = 0x100;

// CMINVOKECOMMANDINFO: the verb is the chosen command's offset from the first identifier.
struct InvokeCommandInfo {
  uint32_t cbSize = 36;
  uint32_t fMask = 0;
  QWidget* hwnd = nullptr;
  intptr_t lpVerb = 0;
  const char* lpParameters = nullptr;
  const char* lpDirectory = nullptr;
  int nShow = 1;
  uint32_t dwHotKey = 0;
  intptr_t hIcon = 0;
};

class ContextMenu2;

// IContextMenu.
class ContextMenu {
 public:
  virtual ~ContextMenu() = default;
  // Adds the commands at a position of the menu with identifiers first + offset (up to last); the
  // result's low 16 bits are the largest offset used + 1.
  virtual int32_t QueryContextMenu(QMenu* menu, unsigned indexMenu, unsigned idCmdFirst, unsigned idCmdLast,
                                   unsigned flags) = 0;
  virtual int32_t InvokeCommand(const InvokeCommandInfo& info) = 0;
  // QueryInterface for the second version; null when the object has none. Owned by this object.
  virtual ContextMenu2* QueryContextMenu2() { return nullptr; }
};

// IContextMenu2: also handles the menu messages that reach the owner while the menu is open.
class ContextMenu2 : public ContextMenu {
 public:
  virtual int32_t HandleMenuMsg(uint32_t msg, uintptr_t wParam, intptr_t lParam) = 0;
};

// IShellFolder.
class ShellFolder {
 public:
  virtual ~ShellFolder() = default;
  // An item identifier list (relative to this folder) for a path; for the desktop an absolute path
  // of an existing object gives its absolute list. Allocated with the shell's allocator.
  virtual int32_t ParseDisplayName(QWidget* owner, const std::string& name, uint8_t** idList) = 0;
  // The folder object of a subfolder named by a relative list.
  virtual int32_t BindToObject(const uint8_t* idList, std::unique_ptr<ShellFolder>* folder) = 0;
  // The context menu object for children of this folder (one-item lists).
  virtual int32_t GetUIObjectOf(QWidget* owner, unsigned count, uint8_t* const* children,
                                std::unique_ptr<ContextMenu>* menu) = 0;
  // The folder's path.
  virtual std::string Path() const = 0;
};

// SHGetDesktopFolder.
int32_t GetDesktopFolder(std::unique_ptr<ShellFolder>* folder);

// CreatePopupMenu / DestroyMenu.
QMenu* CreatePopupMenu();
bool DestroyMenu(QMenu* menu);
// TrackPopupMenu with TPM_RETURNCMD: sends WM_INITMENUPOPUP (a WindowMessage, wParam the menu) to
// the owner, shows the menu at a screen point and returns the chosen command's identifier, 0 when
// none was chosen.
int TrackPopupMenu(QMenu* menu, uint32_t flags, QPoint screen, QWidget* owner);

// A stand-in for the user's choice in a shown popup menu (tests): gets the menu and the point and
// returns the identifier (0: none). Empty: the menu is shown.
using PopupChooser = std::function<int(QMenu* menu, QPoint screen)>;
void SetPopupChooser(PopupChooser chooser);

}  // namespace platform
