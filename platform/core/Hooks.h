#pragma once
// Services of the window system that the engine calls without knowing the window: the yield to
// pending window messages, the application-wide mouse pointer, the message box and the screen's
// twips per pixel. Each is a no-op (or a fixed value) until the window installs its own.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// Yield: processes pending window messages (the window installs a Qt event pump). Returns the
// hook it replaces, so that a caller can put it back.
std::function<void()> SetYieldHook(std::function<void()> hook);
void YieldToEvents();

// Mouse pointer numbers as the controls use them: 0 default, 11 hourglass.
constexpr int kPointerDefault = 0;
constexpr int kPointerHourglass = 11;
void SetMousePointerHook(std::function<void(int)> hook);
int MousePointer();
void SetMousePointer(int pointer);

// Message box with an OK button and an icon; an empty title stands for the application's title.
enum class MessageIcon { Information = 64, Exclamation = 48 };
using MessageBoxHook =
    std::function<void(const std::string& title, const std::string& text, MessageIcon icon)>;
void SetMessageBoxHook(MessageBoxHook hook);
// For hosts that do not care about the icon.
void SetMessageBoxHook(std::function<void(const std::string& title, const std::string& text)> hook);
void SetMessageBoxHook(std::nullptr_t);
void ShowMessage(const std::string& title, const std::string& text,
                 MessageIcon icon = MessageIcon::Information);

// Twips per pixel of the screen (15 at 96 DPI until the window tells otherwise).
void SetTwipsPerPixel(double x, double y);
double TwipsPerPixelX();
double TwipsPerPixelY();

// GetTickCount: milliseconds of a steady clock, wrapping like a 32-bit counter.
uint32_t TickCount();

}  // namespace platform
