/*
 * Holds the window services that the engine calls, as globals of this file. Each call does
 * nothing, or returns a default, while no hook is installed. Only the pointer number is atomic;
 * the hook objects themselves are plain globals.
 */
#include "platform/core/Hooks.h"

#include <atomic>
#include <chrono>
#include <cstdint>

namespace platform {
namespace {
std::function<void()> g_yield;
std::function<void(int)> g_pointerHook;
// Readers on threads of their own set it too (the hook itself is the window's, on its thread).
std::atomic<int> g_pointer{kPointerDefault};
MessageBoxHook g_messageBox;
double g_twipsX = 15.0, g_twipsY = 15.0;
}  // namespace

std::function<void()> SetYieldHook(std::function<void()> hook) {
  // The swap installs the new hook and hands back the old one, so a caller can restore it later.
  std::swap(g_yield, hook);
  return hook;
}
void YieldToEvents() {
  if (g_yield) g_yield();
}

void SetMousePointerHook(std::function<void(int)> hook) { g_pointerHook = std::move(hook); }
int MousePointer() { return g_pointer; }
void SetMousePointer(int pointer) {
  // The number is stored before the hook runs, so a hook that calls MousePointer sees the new
  // value.
  g_pointer = pointer;
  if (g_pointerHook) g_pointerHook(pointer);
}

void SetMessageBoxHook(MessageBoxHook hook) { g_messageBox = std::move(hook); }
void SetMessageBoxHook(std::function<void(const std::string&, const std::string&)> hook) {
  if (!hook) {
    g_messageBox = nullptr;
    return;
  }
  // The adapter wraps the two-argument hook and drops the icon.
  g_messageBox = [hook = std::move(hook)](const std::string& title, const std::string& text,
                                          MessageIcon) { hook(title, text); };
}
void SetMessageBoxHook(std::nullptr_t) { g_messageBox = nullptr; }
void ShowMessage(const std::string& title, const std::string& text, MessageIcon icon) {
  if (g_messageBox) g_messageBox(title, text, icon);
}

void SetTwipsPerPixel(double x, double y) {
  // A value of zero or below leaves that axis as it was.
  if (x > 0) g_twipsX = x;
  if (y > 0) g_twipsY = y;
}
double TwipsPerPixelX() { return g_twipsX; }
double TwipsPerPixelY() { return g_twipsY; }

uint32_t TickCount() {
  using namespace std::chrono;
  // The cast keeps the low 32 bits, so the count wraps to 0 every 2^32 ms, about 49.7 days.
  return static_cast<uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace platform
