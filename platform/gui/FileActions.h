#pragma once
// What the file context menu carries out, on paths kept as their exact bytes: the desktop's
// application chooser and file manager (over D-Bus, when the session offers them), the clipboard
// in the file managers' formats, the trash, renaming without replacing, and a properties text.
// No path ever reaches a command line.
#include <functional>
#include <string>
#include <vector>

#include <QString>

class QMimeData;
class QWidget;

namespace platform {

// The desktop's "open with" chooser (xdg-desktop-portal OpenURI with ask).
bool AppChooserAvailable();
bool OpenWithChooser(QWidget* owner, const std::string& path);
// A stand-in for the chooser (tests); empty: the desktop's.
void SetAppChooser(std::function<bool(const std::string& path)> chooser);

// Shows the items in the file manager (FileManager1.ShowItems); without one, opens their folder.
bool ShowInFileManager(const std::vector<std::string>& paths);

// A path as plain text on one line: quoted where it holds a line break or another control
// character ($'a\nb', QuotedPath), so that a pasted path is the one path.
QString PastablePath(const std::string& path);

// The files as a drag carries them: text/uri-list with each path's exact bytes percent-encoded,
// and the plain-text form (PastablePath, one a line).
QMimeData* FilesMimeData(const std::vector<std::string>& paths);
// The files as the file managers copy or cut them (FilesMimeData, with the GNOME and KDE formats).
void PutFilesOnClipboard(const std::vector<std::string>& paths, bool cut);
// The paths as plain text, one a line ("Pfad kopieren").
void PutPathsOnClipboard(const std::vector<std::string>& paths);

// Moves a file or folder to the user's trash (freedesktop.org layout). Nothing is ever deleted:
// when the object cannot be moved into a trash on its own file system, it stays and the result is
// false.
bool MoveToTrash(const std::string& path);
// The trash folder of the home file system ($XDG_DATA_HOME/Trash).
std::string HomeTrashFolder();

// Renames an entry without ever replacing another: 0 or an errno value (EEXIST when the new name is
// taken, EINVAL for a name with "/" or NUL, ".", ".." or empty).
int RenameEntry(const std::string& path, const std::string& newName);

// The lines the properties message shows for the items (names on one line: OneLineText).
QString PropertiesText(const std::vector<std::string>& paths);

}  // namespace platform
