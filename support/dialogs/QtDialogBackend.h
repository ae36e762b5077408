#pragma once
// The dialogs the program shows: QFileDialog for files and folders.
#include "support/dialogs/DialogBackend.h"

class QtDialogBackend : public DialogBackend {
 public:
  int GetFileName(FileDialogRecord& record) override;
  std::optional<QString> BrowseForFolder(const BrowseRecord& record) override;

  // The Qt name filter for one filter entry: the description with its pattern list, where the
  // Windows all-files pattern "*.*" becomes "*" (names without a dot are files too).
  static QString QtNameFilter(const QString& description, const QString& pattern);
  // The default suffix for a default extension: its first item without "*." or ".".
  static QString QtDefaultSuffix(const QString& extension);
};
