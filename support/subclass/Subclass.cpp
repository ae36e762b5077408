#include "support/subclass/Subclass.h"

#include <QObject>
#include <QThread>
#include <QVariant>
#include <memory>
#include <new>

#include "platform/core/Hooks.h"

namespace {

constexpr char kOldWndProc[] = "OldWndProc";

// The event filter that stands for the replaced window procedure.
class WindowHook : public QObject {
 public:
  WindowHook(QObject* window, WindowProc proc)
      : QObject(window), m_proc(std::make_shared<const WindowProc>(std::move(proc))) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    // The procedure may unhook the window or delete it (and with it this hook): hold what the call
    // needs and touch no member afterwards.
    std::shared_ptr<const WindowProc> proc = m_proc;
    std::shared_ptr<int> busy = m_busy;
    ++*busy;
    bool swallowed = (*proc)(watched, event);
    --*busy;
    return swallowed;
  }
  bool Busy() const { return *m_busy > 0; }

 private:
  std::shared_ptr<const WindowProc> m_proc;
  std::shared_ptr<int> m_busy = std::make_shared<int>(0);
};

// The hook named by the window's mark; 0 when the window is not hooked.
quintptr StoredHook(QObject* window) { return window->property(kOldWndProc).value<quintptr>(); }

WindowHook* FindHook(QObject* window, quintptr stored) {
  for (QObject* child : window->children()) {
    if (reinterpret_cast<quintptr>(child) == stored) return dynamic_cast<WindowHook*>(child);
  }
  return nullptr;
}

}  // namespace

std::string SubclassErrorText(quintptr handle, long errorNumber, const std::string& description) {
  return "Error subclassing window &H" + QString::number(static_cast<qulonglong>(handle), 16).toUpper().toStdString() +
         "\r\n\r\nErr# " + std::to_string(errorNumber) + ": " + description;
}

bool HookWindow(QObject* window, WindowProc proc) {
  if (window && StoredHook(window) != 0) return true;
  long errorNumber = 0;
  std::string description;
  WindowHook* hook = nullptr;
  try {
    // Event filters only work for windows of this thread; a procedure is required.
    if (window && proc && window->thread() == QThread::currentThread()) {
      hook = new WindowHook(window, std::move(proc));
      window->installEventFilter(hook);
      window->setProperty(kOldWndProc, QVariant::fromValue(reinterpret_cast<quintptr>(hook)));
      if (StoredHook(window) == reinterpret_cast<quintptr>(hook)) return true;
    }
  } catch (const std::bad_alloc&) {
    errorNumber = 7;
    description = "Nicht genügend Speicher";
  } catch (...) {
    errorNumber = 51;
    description = "Interner Fehler";
  }
  if (hook) {
    window->removeEventFilter(hook);
    window->setProperty(kOldWndProc, QVariant());
    delete hook;
  }
  platform::ShowMessage("", SubclassErrorText(reinterpret_cast<quintptr>(window), errorNumber, description),
                        platform::MessageIcon::Exclamation);
  return false;
}

bool UnhookWindow(QObject* window) {
  if (!window) return false;
  quintptr stored = StoredHook(window);
  if (stored == 0) return false;
  WindowHook* hook = FindHook(window, stored);
  if (!hook || window->thread() != QThread::currentThread()) return false;  // the mark stays
  window->removeEventFilter(hook);
  window->setProperty(kOldWndProc, QVariant());
  if (hook->Busy()) {
    hook->deleteLater();  // unhooked from inside its own procedure
  } else {
    delete hook;
  }
  return true;
}

bool CallWindowProc(QObject* window, QEvent* event) {
  // QObject::event is public; the call dispatches to the window's own override.
  return window && event ? window->event(event) : false;
}
