/*
 * Implements the dialogs with QFileDialog and holds the installed backend, falling back to one
 * QtDialogBackend created on first use. GetFileName turns the record's NUL-separated filter into
 * Qt name filters, sets mode and options from the flags, and writes the answer back into
 * fileBuffer in single or multi-selection form. BrowseForFolder shows a directory-only
 * QFileDialog, wraps it in FolderDialog and drives the record's notification procedure.
 */
#include "support/dialogs/QtDialogBackend.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>

namespace {

DialogBackend* g_backend = nullptr;

QString NativePattern(QString pattern) {
  return pattern.trimmed() == u"*.*" ? QStringLiteral("*") : pattern.trimmed();
}

// The folder browser as its notification procedure drives it.
class FolderDialog : public BrowseDialogWindow {
 public:
  FolderDialog(QFileDialog& dialog, QLabel* status) : m_dialog(dialog), m_status(status) {}
  void SetSelection(const QString& path) override {
    QFileInfo info(path);
    // Empty paths and paths that are no folder are ignored. A root has no parent, so the dialog
    // only opens it. Otherwise it opens the parent and selects the folder: "/home/u" opens "/home"
    // with "u" selected.
    if (path.isEmpty() || !info.isDir()) return;
    if (info.isRoot()) {
      m_dialog.setDirectory(path);
      return;
    }
    m_dialog.setDirectory(info.absolutePath());
    m_dialog.selectFile(info.fileName());
  }
  void SetStatusText(const QString& text) override {
    if (m_status) m_status->setText(text);
  }

 private:
  QFileDialog& m_dialog;
  QLabel* m_status;
};

}  // namespace

void SetDialogBackend(DialogBackend* backend) { g_backend = backend; }

DialogBackend& CurrentDialogBackend() {
  static QtDialogBackend qtBackend;
  return g_backend ? *g_backend : qtBackend;
}

QString QtDialogBackend::QtNameFilter(const QString& description, const QString& pattern) {
  QStringList patterns;
  for (const QString& p : pattern.split(u';', Qt::SkipEmptyParts)) patterns << NativePattern(p);
  QString shown = description;
  int open = shown.lastIndexOf(u'(');
  // A description that ends in a parenthesised pattern loses it, so "Alle Dateien (*.*)" with
  // "*.*" becomes "Alle Dateien (*)". Several patterns such as "*.jpg;*.jpeg" are shown as "(*.jpg
  // *.jpeg)".
  if (open >= 0 && shown.endsWith(u')')) shown = shown.left(open).trimmed();
  return shown + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

QString QtDialogBackend::QtDefaultSuffix(const QString& extension) {
  QString suffix = extension.section(u'|', 0, 0).section(u';', 0, 0).trimmed();
  if (suffix.startsWith(u'*')) suffix.remove(0, 1);
  if (suffix.startsWith(u'.')) suffix.remove(0, 1);
  // Example: "*.txt;*.text" gives "txt". "*.*" is left as "*" and gives no suffix, as does any
  // other wildcard.
  return suffix.contains(u'*') || suffix.contains(u'?') ? QString() : suffix;
}

int QtDialogBackend::GetFileName(FileDialogRecord& record) {
  QFileDialog dialog(record.owner, record.title);
  if (!record.initialFolder.isEmpty()) dialog.setDirectory(record.initialFolder);

  QStringList filters;
  QStringList parts = record.filter.split(QChar(u'\0'));
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    // Example: "Text (*.txt)" NUL "*.txt" NUL NUL splits into "Text (*.txt)", "*.txt", "", "". The
    // empty pair from the closing NULs ends the loop.
    if (parts[i].isEmpty() && parts[i + 1].isEmpty()) break;
    filters << QtNameFilter(parts[i], parts[i + 1]);
  }
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    if (record.filterIndex >= 1 && record.filterIndex <= filters.size())
      dialog.selectNameFilter(filters[record.filterIndex - 1]);
  }

  if (record.save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!(record.flags & kOfnOverwritePrompt)) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(QtDefaultSuffix(record.defaultExtension));
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode((record.flags & kOfnAllowMultiSelect) ? QFileDialog::ExistingFiles
                                                              : QFileDialog::ExistingFile);
  }
  // Only the first NUL-ended part of the buffer is taken as the initial name.
  QString initialFile = record.fileBuffer.section(QChar(u'\0'), 0, 0);
  if (!initialFile.isEmpty()) dialog.selectFile(initialFile);

  if (dialog.exec() != QDialog::Accepted) return 0;
  QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return 0;
  if (files.size() == 1 || !(record.flags & kOfnAllowMultiSelect)) {
    // One file, or any answer of a single-file dialog, is written as a plain path with no NUL end.
    record.fileBuffer = QDir::toNativeSeparators(files.front());
    return 1;
  }
  // Several files: the folder, then the names, as the multi-selection answer has it.
  QString folder = QFileInfo(files.front()).absolutePath();
  QString answer = QDir::toNativeSeparators(folder) + QChar(u'\0');
  for (const QString& f : files) {
    QFileInfo info(f);
    // A selection from several folders cannot be written as folder and names: full paths then.
    answer += (info.absolutePath() == folder ? info.fileName() : f) + QChar(u'\0');
  }
  // The closing NUL after the last name's NUL gives the two NULs at which RunDialog cuts the
  // answer.
  record.fileBuffer = answer + QChar(u'\0');
  return 1;
}

std::optional<QString> QtDialogBackend::BrowseForFolder(const BrowseRecord& record) {
  QFileDialog dialog(record.owner, record.title);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  QLabel* status = nullptr;
  if (record.flags & kBifStatusText) {
    // The status line needs the dialog's own widgets.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // A layout that is not a grid gets no status label, and SetStatusText then does nothing. The
    // label is a child of the dialog, which deletes it.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
      status = new QLabel(&dialog);
      status->setTextFormat(Qt::PlainText);
      grid->addWidget(status, grid->rowCount(), 0, 1, grid->columnCount());
    }
  }
  if (record.flags & kBifNewDialogStyle) {
    dialog.setSizeGripEnabled(true);
  } else {
    // The classic browser offers no "new folder".
    dialog.setOption(QFileDialog::ReadOnly);
  }
  FolderDialog window(dialog, status);
  if (record.callback) {
    auto selectionChanged = [&](const QString& path) {
      QFileInfo info(path);
      record.callback(window, kBffmSelChanged, info.isDir() ? path : QString(), record.data);
    };
    QObject::connect(&dialog, &QFileDialog::currentChanged, &dialog, selectionChanged);
    // The initialization notification comes first, so the start folder is selected before the
    // first selection change is reported.
    record.callback(window, kBffmInitialized, QString(), record.data);
    // Selecting the start folder is a selection change of its own.
    if (!dialog.selectedFiles().isEmpty()) selectionChanged(dialog.selectedFiles().front());
  }
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return QString();
  QFileInfo info(chosen.front());
  // Confirmed with nothing selected, or with no folder selected, gives an empty text. Callers tell
  // this apart from a cancel by the optional.
  return info.isDir() ? QDir::toNativeSeparators(info.absoluteFilePath()) : QString();
}
