/*
 * Connects the engine's platform hooks to Qt: InstallQtHooks registers the yield, the pointer and
 * the message box, every yield goes through YieldPump's throttle into PumpEvents, and the flags
 * below keep their state between calls on the window thread.
 */
#include "search/window/QtHooks.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QString>

#include "platform/core/Hooks.h"

namespace window {

namespace {
// Set only while processEvents runs, so a yield reached from an event handler inside the pump
// returns at once.
bool g_pumping = false;
bool g_waitCursor = false;
QElapsedTimer g_lastPump;

void SetPointer(int pointer) {
  const bool wait = pointer == platform::kPointerHourglass;
  // Qt is called only on a change, so the override cursor is pushed at most once and restored only
  // after a push.
  if (wait == g_waitCursor) return;
  g_waitCursor = wait;
  if (wait) QApplication::setOverrideCursor(Qt::WaitCursor);
  else QApplication::restoreOverrideCursor();
}

void Message(const std::string& title, const std::string& text, platform::MessageIcon icon) {
  // An empty title stands for the application's own.
  const QString caption =
      title.empty() ? QApplication::applicationDisplayName() : QString::fromStdString(title);
  QMessageBox box(icon == platform::MessageIcon::Exclamation ? QMessageBox::Warning
                                                             : QMessageBox::Information,
                  caption, QString::fromStdString(text), QMessageBox::Ok,
                  QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);  // the texts carry file names, which are never markup
  box.exec();
}
}  // namespace

void PumpEvents() {
  if (g_pumping) return;
  g_pumping = true;
  QCoreApplication::processEvents();
  g_pumping = false;
  // Restarted after processing, so the interval counts from a pump's end; before the first pump
  // the timer is invalid and the first yield pumps.
  g_lastPump.start();
}

void YieldPump() {
  if (g_lastPump.isValid() && g_lastPump.elapsed() < kYieldIntervalMs) return;
  PumpEvents();
}

void InstallQtHooks() {
  platform::SetYieldHook(&YieldPump);
  platform::SetMousePointerHook(&SetPointer);
  platform::SetMessageBoxHook(platform::MessageBoxHook(&Message));
}

}  // namespace window
