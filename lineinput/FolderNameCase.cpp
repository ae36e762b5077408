/*
 * Passes the folder and its ProperCase spelling to FolderWithCase, which returns the result.
 */
#include "lineinput/FolderNameCase.h"

#include "recent/ProperCase.h"
#include "support/dialogs/FolderBrowser.h"

QString FolderNameCase(const QString& folder) {
  return FolderWithCase(folder, QString::fromStdString(ProperCase(folder.toStdString(), true)));
}
