#pragma once
// The folder browser: pick a folder with the start folder preselected, optionally with a status
// line showing the current selection and in the newer resizable style.
#include <QString>

#include <cstdint>

class BrowseDialogWindow;
class QWidget;

// The chosen folder with a trailing separator, or an empty text on cancel. `startFolder` loses
// one trailing separator in the caller's variable. Unless namesAsIs, the result is upper-cased
// where that still names the same folder (on a case-sensitive file system it stays as chosen).
QString BrowseForFolder(QWidget* owner, QString caption, QString& startFolder, int statusLine,
                        bool namesAsIs, bool newStyle);

// The browser's notification procedure: selects the start folder when the dialog is ready and
// shows the path of each new selection in the status line. Always 0.
int BrowseNotifyProc(BrowseDialogWindow& dialog, unsigned msg, const QString& path, intptr_t data);

// The browse flags for a status-line argument and the style.
uint32_t BrowseFlags(int statusLine, bool newStyle);

// The start folder handed to the notification procedure (kept after the call).
QString BrowseStartFolder();

// `changed` when it names the same existing folder as `path` (a case change that the file system
// ignores), else `path`: a case change must never make a chosen folder name another one.
QString FolderWithCase(const QString& path, const QString& changed);
