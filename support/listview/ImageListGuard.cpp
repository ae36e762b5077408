#include "support/listview/ImageListGuard.h"

#include "platform/gui/ListView.h"
#include "platform/gui/WindowMessage.h"

bool ImageListGuardProc(QObject*, QEvent* event) {
  const platform::WindowMessage* m = platform::WindowMessage::From(event);
  // Swallowed: the list never sees it and the sender gets 0.
  return m && (m->msg == platform::LVM_SETIMAGELIST || m->msg == platform::TVM_SETIMAGELIST);
}
