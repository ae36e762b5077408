/*
 * Binds the shell's small and large system image lists to a list view and removes them again.
 * Attach sets the share style first, fetches both handles, and installs them only when both exist.
 * With the hook flag it also installs ImageListGuardProc. Detach runs in reverse order: unhook,
 * clear both lists, then drop the share style.
 */
#include "support/listview/SystemImageLists.h"

#include "platform/gui/ListView.h"
#include "platform/gui/SystemIcons.h"
#include "support/listview/ImageListGuard.h"
#include "support/listview/ShellFileInfo.h"
#include "support/subclass/Subclass.h"

bool AttachSystemImageList(platform::ListView* list, bool hook) {
  if (!list) return false;
  platform::FileIconInit(true);
  uint32_t style = list->WindowStyle();
  if (!(style & platform::LVS_SHAREIMAGELISTS)) list->SetWindowStyle(style | platform::LVS_SHAREIMAGELISTS);
  intptr_t small = SystemImageListHandle(1);
  intptr_t large = SystemImageListHandle(0);
  // When either list is missing, neither list is set, but the share style set above stays on the
  // list.
  if (small == 0 || large == 0) return false;
  SetImageListHandle(list, small, platform::LVSIL_SMALL);
  SetImageListHandle(list, large, platform::LVSIL_NORMAL);
  if (hook) HookWindow(list, ImageListGuardProc);
  return true;
}

bool DetachSystemImageList(platform::ListView* list, bool unhook) {
  // A null list counts as already detached.
  if (!list) return true;
  if (unhook) UnhookWindow(list);
  SetImageListHandle(list, 0, platform::LVSIL_SMALL);
  SetImageListHandle(list, 0, platform::LVSIL_NORMAL);
  // The share style goes only after both lists are gone.
  uint32_t style = list->WindowStyle();
  if (style & platform::LVS_SHAREIMAGELISTS) list->SetWindowStyle(style & ~platform::LVS_SHAREIMAGELISTS);
  return true;
}

intptr_t SystemImageListHandle(int sizeFlag) {
  platform::ShFileInfo info;
  // Only sizeFlag 1 picks the small list; every other value, not just 0, picks the large one.
  uint32_t flags = (sizeFlag == 1 ? platform::SHGFI_SMALLICON : platform::SHGFI_LARGEICON) | platform::SHGFI_SYSICONINDEX;
  // With SHGFI_SYSICONINDEX the handle is the call's return value, not anything in the filled
  // record.
  return static_cast<intptr_t>(platform::GetShellFileInfo("/", 0, &info, flags));
}

intptr_t SetImageListHandle(platform::ListView* list, intptr_t imageList, int which) {
  return list ? list->SetImageList(which, imageList) : 0;
}
