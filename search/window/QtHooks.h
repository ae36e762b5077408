#pragma once
// The window-system services that the engine reaches through platform/core/Hooks.h, done with Qt:
// the yield pumps pending Qt events (never nested: a yield from inside a yield does nothing), the
// mouse pointer becomes an application override cursor, the message box is a QMessageBox with an
// information icon and an OK button.
namespace window {

void InstallQtHooks();

// Processes pending events unless a pump is already running.
void PumpEvents();

// The yield of the walk and the matcher: they yield for every folder and file, thousands of times
// a second, and every pump repaints what changed. A pump within kYieldIntervalMs of the last one
// is skipped; input and repaints still come 25 times a second.
void YieldPump();
inline constexpr int kYieldIntervalMs = 40;

}  // namespace window
