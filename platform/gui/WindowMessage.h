#pragma once
// A window message as a Qt event: controls send the messages that a subclassing hook may want to
// see (or swallow) through their event path, as QCoreApplication::sendEvent(window, &message).
// The window's own handling sets the result; a swallowed message keeps result 0.
#include <cstdint>

#include <QEvent>

namespace platform {

constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_DRAWITEM = 0x002B;
constexpr uint32_t WM_MEASUREITEM = 0x002C;
constexpr uint32_t WM_INITMENUPOPUP = 0x0117;

class WindowMessage : public QEvent {
 public:
  WindowMessage(uint32_t message, uintptr_t w, intptr_t l) : QEvent(EventType()), msg(message), wParam(w), lParam(l) {}
  static QEvent::Type EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
  }
  // The message when an event is one, else null.
  static WindowMessage* From(QEvent* e) { return e && e->type() == EventType() ? static_cast<WindowMessage*>(e) : nullptr; }

  uint32_t msg;
  uintptr_t wParam;
  intptr_t lParam;
  intptr_t result = 0;
};

}  // namespace platform
