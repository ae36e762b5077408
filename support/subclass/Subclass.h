#pragma once
// Window subclassing: a replacement window procedure sees every event of a hooked window before
// the window's own handling (its previous procedure) does. Built on Qt event filters; the dynamic
// property "OldWndProc" on the window marks it as hooked and names the saved hook.
//
// Pattern of a replacement procedure (one procedure may serve any number of windows):
//   - return false to pass an event on: the window's own handling runs next;
//   - return true to swallow it: the window never sees it;
//   - to act after the window's own handling, call CallWindowProc(window, event), then act, and
//     return true (so the window does not handle the event twice).
// A window is hooked at most once. A hooked window unhooks itself when it is destroyed (the hook
// lives as a child of the window), so a hook never outlives its window. Everything runs on the
// thread that owns the window.
#include <QtGlobal>
#include <functional>
#include <string>

class QEvent;
class QObject;

using WindowProc = std::function<bool(QObject* window, QEvent* event)>;

// True when the window is hooked afterwards, also when it already was (the new procedure is then
// ignored). On failure the window keeps its own handling, the user sees "Error subclassing window
// &H..." and the result is false.
bool HookWindow(QObject* window, WindowProc proc);

// True when the window's own handling was put back; false (and no message) for a window that is
// not hooked. May be called from inside the replacement procedure.
bool UnhookWindow(QObject* window);

// Runs the window's own handling of an event (the previous procedure) and returns its result.
bool CallWindowProc(QObject* window, QEvent* event);

// The text of the failure message: "Error subclassing window &H<handle>", an empty line, and
// "Err# <number>: <description>".
std::string SubclassErrorText(quintptr handle, long errorNumber, const std::string& description);
