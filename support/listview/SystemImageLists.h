#pragma once
// Giving a list view the shell's shared system image lists, and taking them back. While the lists
// are attached the list has the share style, so it never counts as their owner; with the hook
// flag a guard keeps the lists from being replaced until the list is unhooked or destroyed.
#include <cstdint>

namespace platform {
class ListView;
}

bool AttachSystemImageList(platform::ListView* list, bool hook);
bool DetachSystemImageList(platform::ListView* list, bool unhook);
// The system image list of a size (1 small, 0 large), 0 when there is none.
intptr_t SystemImageListHandle(int sizeFlag);
// LVM_SETIMAGELIST: the message's result (the previous list's handle).
intptr_t SetImageListHandle(platform::ListView* list, intptr_t imageList, int which);
