#pragma once
// The window-system side of the file dialogs and the folder browser. The dialog operations fill a
// record and hand it to the installed backend; the program uses the Qt dialogs, tests install a
// backend that answers without showing anything.
#include <QString>

#include <cstdint>
#include <optional>

class QWidget;

// Flags of the file dialog record (the values the common dialogs use).
constexpr uint32_t kOfnOverwritePrompt = 0x2;
constexpr uint32_t kOfnHideReadOnly = 0x4;
constexpr uint32_t kOfnAllowMultiSelect = 0x200;
constexpr uint32_t kOfnPathMustExist = 0x800;
constexpr uint32_t kOfnFileMustExist = 0x1000;
constexpr uint32_t kOfnExplorer = 0x80000;

// The record of one file dialog: what the dialog shows and where it leaves the answer.
struct FileDialogRecord {
  int structSize = 0;
  QWidget* owner = nullptr;
  bool save = false;          // save dialog, else open dialog
  QString filter;             // description NUL pattern NUL ... NUL
  int filterIndex = 0;        // 1-based entry preselected
  QString fileBuffer;         // in: initial file name; out: the answer
  int bufferCapacity = 0;     // characters the answer may use, terminating NUL included
  QString initialFolder;
  QString title;
  uint32_t flags = 0;
  QString defaultExtension;   // save dialog only
};

// Browse flags and notifications (the values the shell's folder browser uses).
constexpr uint32_t kBifReturnOnlyFsDirs = 0x1;
constexpr uint32_t kBifStatusText = 0x4;
constexpr uint32_t kBifNewDialogStyle = 0x40;
constexpr unsigned kBffmInitialized = 1;
constexpr unsigned kBffmSelChanged = 2;

// The running folder browser as its notification procedure sees it.
class BrowseDialogWindow {
 public:
  virtual ~BrowseDialogWindow() = default;
  virtual void SetSelection(const QString& path) = 0;   // select and show a folder
  virtual void SetStatusText(const QString& text) = 0;  // the status line
};

// Notification procedure: (dialog, notification, path of the new selection or empty when it is
// no file-system folder, the procedure's own value) -> 0.
using BrowseCallback = int (*)(BrowseDialogWindow& dialog, unsigned msg, const QString& path,
                               intptr_t data);

struct BrowseRecord {
  QWidget* owner = nullptr;
  int root = 0;  // 0: the whole file system
  QString title;
  uint32_t flags = 0;
  BrowseCallback callback = nullptr;
  intptr_t data = 0;
};

class DialogBackend {
 public:
  virtual ~DialogBackend() = default;
  // Shows an open or save dialog; non-zero when the user confirmed, the answer in fileBuffer:
  // one path, or for a multi-selection of several files the folder followed by the names, each
  // part ended by a NUL and the whole by a second NUL.
  virtual int GetFileName(FileDialogRecord& record) = 0;
  // Shows the folder browser; nothing when cancelled, else the path of the confirmed folder
  // (empty when it has none).
  virtual std::optional<QString> BrowseForFolder(const BrowseRecord& record) = 0;
};

// The backend in use (the Qt dialogs unless another one is installed; nullptr restores them).
void SetDialogBackend(DialogBackend* backend);
DialogBackend& CurrentDialogBackend();
