#pragma once
// The shell's context menu for files of one folder: the paths become item identifier lists, the
// folder's shell object hands out the menu object, which fills a popup menu, and the chosen command
// is carried out by it. While the menu is open the owner window is hooked, so that the menu
// messages reaching it go to the menu object.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QPoint>

#include "platform/gui/ItemIdList.h"
#include "platform/gui/Shell.h"

class QEvent;
class QObject;
class QWidget;

namespace platform {
class ListView;
}

// Shows the menu for paths of one folder at (x, y) twips in the list's client area; the number of
// paths, 0 when the first path is empty. Paths of another folder than the first one's
// (SameParentFolder) take no part.
int ShowShellContextMenu(QWidget* owner, platform::ListView* list, const std::vector<std::string>& paths, double x,
                         double y);

// Asks the folder for the children's menu, shows it at a screen point and invokes the chosen
// command; true when a command was chosen.
bool ShowContextMenuFor(QWidget* owner, platform::ShellFolder* folder, int count, uint8_t* const* children,
                        QPoint screen);

// The owner's replacement window procedure while a menu is open.
bool ContextMenuWindowProc(QObject* window, QEvent* event);
// The open menu's second interface, null when no menu is open.
platform::ContextMenu2* ActiveContextMenu2();

// Item identifier lists.
uint8_t* ParsePath(QWidget* owner, const std::string& path);
std::unique_ptr<platform::ShellFolder> ParentFolderOf(const uint8_t* absolute);
// A new one-item list of item n (1-based; -1 or beyond the count: the last); an empty list for an
// empty or null list; null when allocation fails.
uint8_t* CopyPidlItem(const uint8_t* list, int n);
int PidlItemCount(const uint8_t* list);
uint16_t PidlItemSize(const uint8_t* item);
bool IsEmptyPidl(const uint8_t* list);
// The next item's position, null at the end.
const uint8_t* NextPidlItem(const uint8_t* item);
// True when two absolute lists name entries of one folder: all items but the last are equal,
// byte for byte (on Linux names that differ by case alone are different names). False for a null
// or empty list.
bool SameParentPidl(const uint8_t* a, const uint8_t* b);
// The same for two absolute paths, split as the shell splits them (at "/" only).
bool SameParentFolder(const std::string& a, const std::string& b);

platform::ShellAllocator* ShellMalloc();
