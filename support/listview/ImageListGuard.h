#pragma once
// The guard of a list's image lists, a replacement window procedure: while it is hooked to the
// list, requests to replace the list's image lists (LVM_SETIMAGELIST, TVM_SETIMAGELIST) are
// swallowed; everything else passes to the list. The hook goes when the list is destroyed.
class QEvent;
class QObject;

bool ImageListGuardProc(QObject* window, QEvent* event);
