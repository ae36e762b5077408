#pragma once
// The context menu object of our shell for files of one folder: the actions a Linux file manager
// offers, each at a fixed offset from the first identifier. "Öffnen mit …" is there only when the
// desktop has an application chooser, "Umbenennen …" only for one item. When the menu opens
// (WM_INITMENUPOPUP through HandleMenuMsg) the entries that cannot work any more are disabled.
#include <string>
#include <vector>

#include "platform/gui/Shell.h"

namespace platform {

class FileContextMenu : public ContextMenu2 {
 public:
  enum Verb {
    kOpen = 0,
    kOpenWith = 1,
    kOpenFolder = 2,
    kCopy = 3,
    kCut = 4,
    kTrash = 5,
    kRename = 6,
    kCopyPath = 7,
    kProperties = 8,
    kVerbCount = 9,
  };

  FileContextMenu(std::string folder, std::vector<std::string> paths);

  int32_t QueryContextMenu(QMenu* menu, unsigned indexMenu, unsigned idCmdFirst, unsigned idCmdLast,
                           unsigned flags) override;
  int32_t InvokeCommand(const InvokeCommandInfo& info) override;
  ContextMenu2* QueryContextMenu2() override { return this; }
  int32_t HandleMenuMsg(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;

  const std::string& Folder() const { return m_folder; }
  const std::vector<std::string>& Paths() const { return m_paths; }

 private:
  void Rename(QWidget* owner);

  std::string m_folder;
  std::vector<std::string> m_paths;
  QMenu* m_menu = nullptr;
  unsigned m_first = 0;
};

}  // namespace platform
