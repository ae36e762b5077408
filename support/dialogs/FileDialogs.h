#pragma once
// The file dialogs: one file to open (with or without a list of types), several files to open,
// a name to save under. Type and extension lists are "|"-separated and parallel; entry 'txt'
// gives the pattern '*.txt'. Cancel gives an empty text (or the count 0).
#include <QString>
#include <QStringList>

class QWidget;
struct FileDialogRecord;

// What the ask operations hand to the run operations.
struct FileDialogRequest {
  QWidget* owner = nullptr;
  QString result;            // out: the answer (multi-selection: folder and names)
  QString filter;            // the filter text
  int filterIndex = 1;
  QString initialFolder;     // empty: the dialog's choice
  QString initialFile;       // empty: none
  QString defaultExtension;  // save dialog
  QString title;
};

// Answer buffers in characters, sized for Linux paths (up to 4095 bytes each); an answer that
// does not fit makes the dialog fail, it is never cut.
constexpr int kOpenBufferLength = 4096;
constexpr int kMultiBufferLength = 65536;
constexpr int kSaveBufferLength = 4096;
constexpr int kFileDialogStructSize = 76;
constexpr uint32_t kOpenFlags = 0x81004;       // explorer, file must exist, hide read-only
constexpr uint32_t kOpenMultiFlags = 0x81204;  // as open, multiple selection
constexpr uint32_t kSaveFlags = 0x806;         // path must exist, hide read-only, overwrite prompt

QString AskSaveFile(QWidget* owner, const QString& types, const QString& extensions,
                    QString caption, QString initialFolder, QString initialFile);
QString AskOpenFile(QWidget* owner, QString caption, const QString& initialFolder,
                    const QString& initialFile);
// filterIndex 0: automatic (the first type); 1..n+1 picks that filter entry.
QString AskOpenFileTyped(QWidget* owner, const QString& types, const QString& extensions,
                         QString caption, QString initialFolder, QString initialFile,
                         int filterIndex);
// The chosen paths are put into `files` (left as it was on cancel); returns their number.
int AskOpenFiles(QWidget* owner, QStringList& files, const QString& types,
                 const QString& extensions, QString caption, QString initialFolder);

// Splits the two lists (items trimmed, empty items kept); differing lengths keep only the first
// entry of each. Returns the number of type entries, 0 for an empty type list.
int BuildFilterLists(const QString& types, const QString& extensions, QStringList& descriptions,
                     QStringList& extensionList);
// The filter text with the entry description NUL pattern NUL appended.
QString AppendFilterEntry(const QString& filter, const QString& description,
                          const QString& pattern);
// The text before the first ";", trimmed of blanks.
QString FirstListItem(const QString& text);
// The text without blanks, tabs and NULs at either end.
QString TrimDialogText(const QString& text);

// Run one dialog from a request; non-zero when the user confirmed. The record is handed to the
// installed DialogBackend.
int RunOpenDialog(FileDialogRequest& request);
int RunOpenMultiDialog(FileDialogRequest& request);
int RunSaveDialog(FileDialogRequest& request);

// Splits a multi-selection answer (parts separated by NULs; empty parts and parts beginning with
// ";" are skipped). One part: a full path. More: a folder and names, joined into full paths.
int SplitMultiSelection(const QString& result, QStringList& files);

// Replaces every occurrence of `search` (compareMode 0 exact, 1 case-insensitive) and continues
// after the inserted text. Returns the number of replacements, 0 for an empty search text.
int ReplaceAll(QString& text, const QString& search, const QString& replacement,
               int compareMode = 0);
