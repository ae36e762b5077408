#pragma once
// The shared icon list that stands in for the shell's system image lists: one list of icons,
// offered in a small (16 px) and a large (32 px) size, indexed by number. Icons come from the icon
// theme, chosen by the MIME type of a file's name (the file is never opened) or by the folder
// (home, desktop, documents, ... have their own); image 0 is the generic file icon. Overlay 1
// marks a shared folder, overlay 2 a link.
#include <cstdint>
#include <string>

#include <QIcon>

namespace platform {

class ImageList;

// Initialises the system image lists and makes them the shell's icon source (shell32 #660).
// Needs a QGuiApplication. Idempotent; true when the lists are ready.
bool FileIconInit(bool restoreCache);

// The system image list of a size, or null before FileIconInit.
ImageList* SystemImageList(bool small);

// Icon handles handed out by the shell (SHGFI_ICON).
QIcon IconOfHandle(intptr_t handle);
bool DestroyIcon(intptr_t handle);
int LiveIconHandles();
int IconHandlesIssued();

}  // namespace platform
