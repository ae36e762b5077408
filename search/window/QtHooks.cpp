#include "search/window/QtHooks.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QString>

#include "platform/core/Hooks.h"

namespace window {

namespace {
bool g_pumping = false;
bool g_waitCursor = false;
QElapsedTimer g_lastPump;

void SetPointer(int pointer) {
  const bool wait = pointer == platform::kPointerHourglass;
  if (wait == g_waitCursor) return;
  g_waitCursor = wait;
  if (wait) QApplication::setOverrideCursor(Qt::WaitCursor);
  else QApplication::restoreOverrideCursor();
}

void Message(const std::string& title, const std::string& text) {
  QMessageBox box(QMessageBox::Information, QString::fromStdString(title),
                  QString::fromStdString(text), QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
}
}  // namespace

void PumpEvents() {
  if (g_pumping) return;
  g_pumping = true;
  QCoreApplication::processEvents();
  g_pumping = false;
  g_lastPump.start();
}

void YieldPump() {
  if (g_lastPump.isValid() && g_lastPump.elapsed() < kYieldIntervalMs) return;
  PumpEvents();
}

void InstallQtHooks() {
  platform::SetYieldHook(&YieldPump);
  platform::SetMousePointerHook(&SetPointer);
  platform::SetMessageBoxHook(&Message);
}

}  // namespace window
