/*
 * Turns the ask calls into dialog runs. Each ask call builds a filter text and a
 * FileDialogRequest. A run operation copies the request into a FileDialogRecord with its buffer
 * size and flags, hands it to the current DialogBackend and cuts the answer at its NUL end into
 * request.result. The ask calls then return the trimmed answer, or an empty text when the run gave
 * 0, and the multi-file call splits the answer into full paths.
 */
#include "support/dialogs/FileDialogs.h"

#include "support/Paths.h"
#include "support/SplitText.h"
#include "support/dialogs/DialogBackend.h"
#include "support/ini/IniSplit.h"

namespace {

const QChar kNul(u'\0');

// Items are trimmed and empty ones kept, so an empty text gives one empty item rather than none.
QStringList SplitList(const QString& text) {
  // Slot 0 of SplitText stays empty.
  std::vector<std::string> parts = SplitText(text.toStdString(), "|", 0, true, false);
  QStringList out;
  for (size_t i = 1; i < parts.size(); ++i) out << QString::fromStdString(parts[i]);
  return out;
}

// The all-files entry first, then one entry per type; the first type is preselected.
void BuildFilter(const QString& types, const QString& extensions, QString& filter,
                 int& filterIndex, int& typeCount) {
  // Example: types "Text|Bild" and extensions "txt|png" give three entries: all files, Text
  // (*.txt) and Bild (*.png). Entry 2, the first type, is preselected. Without types only the
  // all-files entry exists and entry 1 stays selected.
  filterIndex = 1;
  filter = AppendFilterEntry(QString(), QStringLiteral("Alle Dateien") + QStringLiteral(" (*.*)"),
                             QStringLiteral("*.*"));
  QStringList descriptions, exts;
  typeCount = BuildFilterLists(types, extensions, descriptions, exts);
  for (int i = 0; i < typeCount; ++i) {
    filter = AppendFilterEntry(filter, descriptions[i] + QStringLiteral(" (*.") + exts[i] + u')',
                               QStringLiteral("*.") + exts[i]);
  }
  if (typeCount > 0) filterIndex = 2;
}

bool IsDotName(const QString& s) { return s == u"." || s == u".."; }

int RunDialog(FileDialogRequest& request, bool save, int bufferLength, uint32_t flags,
              bool multi) {
  FileDialogRecord record;
  record.structSize = kFileDialogStructSize;
  record.owner = request.owner;
  record.save = save;
  // Every entry already ends in a NUL, so the extra one ends the list with two NULs, where the
  // backend stops reading pairs.
  record.filter = request.filter + kNul;
  record.filterIndex = request.filterIndex;
  // The initial name is cut to the buffer length, and the capacity counts one more for the
  // terminating NUL.
  record.fileBuffer = request.initialFile.left(bufferLength);
  record.bufferCapacity = bufferLength + 1;
  record.initialFolder = request.initialFolder;
  record.title = request.title;
  record.flags = flags;
  if (save) record.defaultExtension = request.defaultExtension;

  int rc = CurrentDialogBackend().GetFileName(record);
  // An answer longer than the buffer fails the dialog, as the platform dialog does.
  if (record.fileBuffer.size() >= record.bufferCapacity) rc = 0;

  QString text = record.fileBuffer;
  // A multi-selection answer ends with two NULs because single NULs separate its parts, while a
  // single answer ends at its first NUL. The result is written even when the run returned 0.
  int end = multi ? text.indexOf(QString(2, kNul)) : text.indexOf(kNul);
  if (end >= 0) text.truncate(end);
  request.result = TrimDialogText(text);
  return rc;
}

}  // namespace

QString AskSaveFile(QWidget* owner, const QString& types, const QString& extensions,
                    QString caption, QString initialFolder, QString initialFile) {
  if (caption.isEmpty()) caption = QStringLiteral("Datei speichern :");
  FileDialogRequest request;
  int typeCount = 0;
  BuildFilter(types, extensions, request.filter, request.filterIndex, typeCount);
  // The dot names are not taken as initial file or folder.
  if (IsDotName(initialFile)) initialFile.clear();
  if (IsDotName(initialFolder)) initialFolder.clear();
  if (!initialFolder.isEmpty()) request.initialFolder = initialFolder;
  if (!initialFile.isEmpty()) request.initialFile = initialFile;
  // Only the text before the first ";" is taken. A "|" in it is left for the backend's suffix
  // rule, which cuts there.
  if (!extensions.isEmpty()) request.defaultExtension = FirstListItem(extensions);
  request.owner = owner;
  request.title = caption;
  if (RunSaveDialog(request) == 0) return QString();
  return request.result.trimmed();
}

QString AskOpenFileTyped(QWidget* owner, const QString& types, const QString& extensions,
                         QString caption, QString initialFolder, QString initialFile,
                         int filterIndex) {
  if (caption.isEmpty()) caption = QStringLiteral("Datei öffnen :");
  FileDialogRequest request;
  int typeCount = 0;
  BuildFilter(types, extensions, request.filter, request.filterIndex, typeCount);
  // Entry 1 is all files, so valid indexes run to typeCount + 1. With two types, 3 picks the
  // second type, while 0 or an index out of range keeps the preselection of BuildFilter.
  if (filterIndex >= 1 && filterIndex <= typeCount + 1) request.filterIndex = filterIndex;
  if (IsDotName(initialFile)) initialFile.clear();
  if (IsDotName(initialFolder)) initialFolder.clear();
  if (!initialFolder.isEmpty()) request.initialFolder = initialFolder;
  if (!initialFile.isEmpty()) request.initialFile = initialFile;
  request.owner = owner;
  request.title = caption;
  if (RunOpenDialog(request) == 0) return QString();
  return request.result.trimmed();
}

QString AskOpenFile(QWidget* owner, QString caption, const QString& initialFolder,
                    const QString& initialFile) {
  if (caption.isEmpty()) caption = QStringLiteral("Datei öffnen :");
  // No types: the filter has only the all-files entry.
  return AskOpenFileTyped(owner, QString(), QString(), caption, initialFolder, initialFile, 0);
}

int AskOpenFiles(QWidget* owner, QStringList& files, const QString& types,
                 const QString& extensions, QString caption, QString initialFolder) {
  int count = 0;
  if (caption.isEmpty()) caption = QStringLiteral("Dateien wählen :");
  FileDialogRequest request;
  int typeCount = 0;
  BuildFilter(types, extensions, request.filter, request.filterIndex, typeCount);
  request.title = caption;
  request.owner = owner;
  request.result.clear();
  if (!initialFolder.isEmpty()) request.initialFolder = initialFolder;
  // files is only changed when the dialog was confirmed and the answer held at least one part.
  if (RunOpenMultiDialog(request) > 0) count = SplitMultiSelection(request.result, files);
  return count;
}

int BuildFilterLists(const QString& types, const QString& extensions, QStringList& descriptions,
                     QStringList& extensionList) {
  descriptions.clear();
  extensionList.clear();
  if (types.isEmpty()) return 0;
  descriptions = SplitList(types);
  extensionList = SplitList(extensions);
  // Example: types "Text|Bild" with extensions "txt" differ in length, so only Text with txt
  // remains and 1 is returned.
  if (descriptions.size() == extensionList.size()) return static_cast<int>(descriptions.size());
  descriptions = QStringList{descriptions.value(0)};
  extensionList = QStringList{extensionList.value(0)};
  return 1;
}

QString AppendFilterEntry(const QString& filter, const QString& description,
                          const QString& pattern) {
  return filter + description + kNul + pattern + kNul;
}

QString FirstListItem(const QString& text) {
  int semi = text.indexOf(u';');
  return QString::fromStdString(TrimSpaces((semi < 0 ? text : text.left(semi)).toStdString()));
}

QString TrimDialogText(const QString& text) {
  auto isTrim = [](QChar c) { return c == u' ' || c == u'\t' || c == kNul; };
  qsizetype b = 0, e = text.size();
  while (b < e && isTrim(text[b])) ++b;
  while (e > b && isTrim(text[e - 1])) --e;
  return text.mid(b, e - b);
}

int RunOpenDialog(FileDialogRequest& request) {
  return RunDialog(request, false, kOpenBufferLength, kOpenFlags, false);
}

int RunOpenMultiDialog(FileDialogRequest& request) {
  return RunDialog(request, false, kMultiBufferLength, kOpenMultiFlags, true);
}

int RunSaveDialog(FileDialogRequest& request) {
  return RunDialog(request, true, kSaveBufferLength, kSaveFlags, false);
}

int SplitMultiSelection(const QString& result, QStringList& files) {
  std::vector<std::string> items;  // slots 1 to n
  // Slot 0 of the split stays empty, so parts start at slot 1.
  SplitNullList(result.toStdString(), items);
  QStringList parts;
  for (size_t i = 1; i < items.size(); ++i) parts << QString::fromStdString(items[i]);
  if (parts.isEmpty()) return 0;
  files.clear();
  if (parts.size() == 1) {
    files << parts.front();
    return 1;
  }
  // The first part is the folder, and AddBackslash supplies the separator. Parts "/home/a",
  // "x.txt", "y.txt" become "/home/a/x.txt" and "/home/a/y.txt" with the count 2.
  QString folder = QString::fromStdString(AddBackslash(parts.front().toStdString()));
  for (qsizetype i = 1; i < parts.size(); ++i) files << folder + parts[i];
  return static_cast<int>(parts.size() - 1);
}

int ReplaceAll(QString& text, const QString& search, const QString& replacement,
               int compareMode) {
  if (search.isEmpty()) return 0;
  Qt::CaseSensitivity cs = compareMode == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
  int count = 0;
  qsizetype pos = text.indexOf(search, 0, cs);
  while (pos >= 0) {
    text.replace(pos, search.size(), replacement);
    ++count;
    // The search restarts after the inserted text, so a replacement containing the search text is
    // not replaced again: "a" with "aa" in "a" gives "aa" and the count 1.
    pos = text.indexOf(search, pos + replacement.size(), cs);
  }
  return count;
}
