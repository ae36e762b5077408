/*
 * Shows the shell context menu for files chosen in a list view. Each path is parsed into an
 * absolute item identifier list under the desktop folder, and lists from a folder other than the
 * first path's are freed. The first list's parent folder is then bound item by item, and the last
 * item of each list is copied as a child for GetUIObjectOf. g_activeContextMenu2 is set only while
 * ShowContextMenuFor runs, and ContextMenuWindowProc forwards the menu's drawing messages to it
 * during that time. Every list comes from, and goes back to, the one cached shell allocator.
 */
#include "support/shell/ShellContextMenu.h"

#include <cmath>
#include <cstring>

#include <QVariant>
#include <QWidget>

#include "platform/core/Hooks.h"
#include "platform/gui/ItemIdList.h"
#include "platform/gui/ListView.h"
#include "platform/gui/WindowMessage.h"
#include "support/errors/ErrorReport.h"
#include "support/subclass/Subclass.h"

namespace {
// Set by ShowContextMenuFor for as long as the menu is open and read by ContextMenuWindowProc;
// null at all other times.
platform::ContextMenu2* g_activeContextMenu2 = nullptr;
}  // namespace

platform::ShellAllocator* ShellMalloc() {
  // Fetched once and cached. After a failed fetch the pointer stays null, the error goes to
  // CheckResult, and the next call tries again.
  static platform::ShellAllocator* allocator = nullptr;
  if (!allocator) {
    int32_t hr = platform::GetShellAllocator(&allocator);
    if (hr < 0) {
      allocator = nullptr;
      CheckResult(hr);
    }
  }
  return allocator;
}

namespace {
// Deleter for the unique_ptr in SameParentFolder; it does nothing when no allocator can be had.
void FreePidl(void* list) {
  if (platform::ShellAllocator* allocator = ShellMalloc()) allocator->Free(list);
}
}  // namespace

uint16_t PidlItemSize(const uint8_t* item) { return platform::ItemSize(item); }

bool IsEmptyPidl(const uint8_t* list) { return !list || PidlItemSize(list) == 0; }

const uint8_t* NextPidlItem(const uint8_t* item) {
  uint16_t size = PidlItemSize(item);
  // A size below 2 cannot step on: treat it as the end.
  if (size < 2) return nullptr;
  const uint8_t* next = item + size;
  return PidlItemSize(next) == 0 ? nullptr : next;
}

int PidlItemCount(const uint8_t* list) {
  int count = 0;
  // Counts items up to the zero-size terminator; a null list or a size below 2 ends the count.
  // Example: items of 14 and 20 bytes followed by 0 give 2.
  for (const uint8_t* at = list; at && PidlItemSize(at) >= 2; at += PidlItemSize(at)) ++count;
  return count;
}

bool SameParentPidl(const uint8_t* a, const uint8_t* b) {
  const int count = PidlItemCount(a);
  if (count < 1 || count != PidlItemCount(b)) return false;
  size_t parentBytes = 0;
  // Only the first count-1 items are compared, because the last item, the entry itself, may
  // differ. Example: three items of 10, 12 and 8 bytes give parentBytes 22. With one item each,
  // parentBytes stays 0 and the comparison of zero bytes reports equal.
  for (int i = 1; i < count; ++i) {
    const uint16_t size = PidlItemSize(a + parentBytes);
    if (size != PidlItemSize(b + parentBytes)) return false;
    parentBytes += size;
  }
  return std::memcmp(a, b, parentBytes) == 0;
}

bool SameParentFolder(const std::string& a, const std::string& b) {
  std::unique_ptr<uint8_t, void (*)(void*)> la(platform::ItemIdListFromPath(a), &FreePidl);
  std::unique_ptr<uint8_t, void (*)(void*)> lb(platform::ItemIdListFromPath(b), &FreePidl);
  return la && lb && SameParentPidl(la.get(), lb.get());
}

uint8_t* CopyPidlItem(const uint8_t* list, int n) {
  const int count = PidlItemCount(list);
  // Example: for a 3-item list, n of 5 or -1 copies item 3.
  if (n == -1 || n > count) n = count;
  const uint8_t* at = list;
  for (int i = 1; i < n && at; ++i) at += PidlItemSize(at);
  // For n 0 or an empty list, size is 0 and the copy holds only the terminator.
  const uint16_t size = n >= 1 && at ? PidlItemSize(at) : 0;
  platform::ShellAllocator* allocator = ShellMalloc();
  // The 2 extra bytes hold the zero-size terminator.
  auto* copy = allocator ? static_cast<uint8_t*>(allocator->Alloc(size + 2u)) : nullptr;
  if (!copy) return nullptr;
  if (size) std::memcpy(copy, at, size);
  copy[size] = 0;
  copy[size + 1] = 0;
  return copy;
}

uint8_t* ParsePath(QWidget* owner, const std::string& path) {
  std::unique_ptr<platform::ShellFolder> desktop;
  if (!platform::Succeeded(platform::GetDesktopFolder(&desktop))) return nullptr;
  uint8_t* list = nullptr;
  // The caller owns the returned list and frees it through ShellMalloc.
  if (!platform::Succeeded(desktop->ParseDisplayName(owner, path, &list))) return nullptr;
  return list;
}

std::unique_ptr<platform::ShellFolder> ParentFolderOf(const uint8_t* absolute) {
  std::unique_ptr<platform::ShellFolder> folder;
  if (!platform::Succeeded(platform::GetDesktopFolder(&folder))) return nullptr;
  const int count = PidlItemCount(absolute);
  // Item i copied alone is relative to the folder bound from items 1 to i-1, so binding one item
  // per step walks down the path. Stopping before the last item yields the parent; a one-item list
  // yields the desktop itself.
  for (int i = 1; i <= count - 1; ++i) {
    uint8_t* item = CopyPidlItem(absolute, i);
    std::unique_ptr<platform::ShellFolder> next;
    int32_t hr = item ? folder->BindToObject(item, &next) : platform::E_FAIL;
    // The copy is freed before the result is checked, so the failure path does not leak it.
    if (item) ShellMalloc()->Free(item);
    if (!platform::Succeeded(hr) || !next) return nullptr;
    folder = std::move(next);
  }
  return folder;
}

platform::ContextMenu2* ActiveContextMenu2() { return g_activeContextMenu2; }

bool ContextMenuWindowProc(QObject* window, QEvent* event) {
  platform::WindowMessage* m = platform::WindowMessage::From(event);
  if (!m) return false;
  // Only these three menu messages are forwarded, and only while a menu is open.
  if ((m->msg == platform::WM_INITMENUPOPUP || m->msg == platform::WM_DRAWITEM ||
       m->msg == platform::WM_MEASUREITEM) &&
      g_activeContextMenu2) {
    g_activeContextMenu2->HandleMenuMsg(m->msg, m->wParam, m->lParam);
  }
  // In every case the window handles the message too.
  CallWindowProc(window, event);
  // The window has already handled the event through CallWindowProc, so returning true keeps it
  // from handling it a second time.
  return true;
}

bool ShowContextMenuFor(QWidget* owner, platform::ShellFolder* folder, int count, uint8_t* const* children,
                        QPoint screen) {
  if (!folder || count <= 0 || !children) return false;
  std::unique_ptr<platform::ContextMenu> menuObject;
  if (!platform::Succeeded(folder->GetUIObjectOf(owner, static_cast<unsigned>(count), children, &menuObject)) ||
      !menuObject)
    return false;
  // The second interface is preferred so that the same object receives the menu messages and the
  // command.
  g_activeContextMenu2 = menuObject->QueryContextMenu2();
  platform::ContextMenu* target = g_activeContextMenu2 ? g_activeContextMenu2 : menuObject.get();
  bool chosen = false;
  if (QMenu* menu = platform::CreatePopupMenu()) {
    // Command ids start at 1 so that a TrackPopupMenu result of 0 can mean nothing was chosen.
    if (platform::Succeeded(target->QueryContextMenu(menu, 0, 1, 0x7FFF, platform::CMF_EXPLORE))) {
      int id = platform::TrackPopupMenu(menu, platform::TPM_RETURNCMD | platform::TPM_RIGHTBUTTON, screen, owner);
      if (id != 0) {
        chosen = true;
        platform::InvokeCommandInfo info;
        info.hwnd = owner;
        // Ids were offset by the first id, 1, so the verb is the id minus 1.
        info.lpVerb = id - 1;
        info.nShow = 1;
        target->InvokeCommand(info);
      }
    }
    platform::DestroyMenu(menu);
  }
  // Cleared after the menu is destroyed, so later messages reach no menu object.
  g_activeContextMenu2 = nullptr;
  return chosen;
}

int ShowShellContextMenu(QWidget* owner, platform::ListView* list, const std::vector<std::string>& paths, double x,
                         double y) {
  // Twips become pixels through the rounded twips-per-pixel value, which is at least 1 so the
  // division never divides by zero. Example: with 15 twips per pixel, x 300 becomes pixel 20.
  const double tx = std::max(1.0, std::nearbyint(platform::TwipsPerPixelX()));
  const double ty = std::max(1.0, std::nearbyint(platform::TwipsPerPixelY()));
  QPoint point(static_cast<int>(std::trunc(x / tx)), static_cast<int>(std::trunc(y / ty)));
  // Client coordinates of the list become screen coordinates for TrackPopupMenu.
  if (list) point = list->mapToGlobal(point);
  const int n = static_cast<int>(paths.size());
  if (paths.empty() || paths.front().empty()) return 0;

  platform::ShellAllocator* allocator = ShellMalloc();
  // Without an allocator no list can be parsed, but the path count is still returned.
  if (!allocator) return n;
  std::vector<uint8_t*> absolute(paths.size(), nullptr);
  for (size_t i = 0; i < paths.size(); ++i) absolute[i] = ParsePath(owner, paths[i]);
  // Every child is taken relative to the first path's folder: a path of another folder would name
  // a different object there (the unselected "/s/g" for "/s/sub/g" beside "/s/sub\f"), so it
  // keeps no list and takes no part. The lists themselves are compared: they are what the folder
  // acts on.
  for (size_t i = 1; i < paths.size(); ++i) {
    // When the first path did not parse, every other list is dropped as well.
    if (absolute[i] && !(absolute.front() && SameParentPidl(absolute[i], absolute.front()))) {
      allocator->Free(absolute[i]);
      absolute[i] = nullptr;
    }
  }

  if (absolute.front()) {
    if (std::unique_ptr<platform::ShellFolder> folder = ParentFolderOf(absolute.front())) {
      std::vector<uint8_t*> children(paths.size(), nullptr);
      for (size_t i = 0; i < paths.size(); ++i) children[i] = CopyPidlItem(absolute[i], -1);
      if (children.front()) {
        // A window hooked by someone else keeps that hook afterwards.
        const bool hooked = owner && !owner->property("OldWndProc").isValid() && HookWindow(owner, ContextMenuWindowProc);
        ShowContextMenuFor(owner, folder.get(), n, children.data(), point);
        if (hooked) UnhookWindow(owner);
      }
      for (uint8_t* c : children)
        if (c) allocator->Free(c);
    }
  }
  // Lists dropped above are already null, so each list is freed exactly once.
  for (uint8_t* a : absolute)
    if (a) allocator->Free(a);
  return n;
}
