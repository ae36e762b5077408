#pragma once
// The window-system services that the engine reaches through platform/core/Hooks.h, done with Qt:
// the yield pumps pending Qt events (never nested: a yield from inside a yield does nothing), the
// mouse pointer becomes an application override cursor, the message box is a QMessageBox with an
// information icon and an OK button.
namespace window {

void InstallQtHooks();
// Processes pending events unless a yield is already running.
void PumpEvents();

}  // namespace window
