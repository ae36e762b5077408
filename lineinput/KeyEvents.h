#pragma once
// Qt key events in the terms of the line input's events: the Windows virtual-key code of a key,
// the character code of a typed character (KeyAscii.h), and a key event that types a given code.
#include <QKeyEvent>

#include <memory>
#include <optional>

// The virtual-key code of the key (65 'A', 13 enter, 37 left arrow, 112 F1 ...); 0 when unknown.
short VirtualKeyCode(const QKeyEvent& event);
// The character code the key types, or nothing for keys that type no character (arrows,
// function keys, Delete, Tab).
std::optional<short> TypedKeyAscii(const QKeyEvent& event);
// A key press that types `keyAscii` into an editor (control codes as their Ctrl key).
std::unique_ptr<QKeyEvent> KeyEventForAscii(short keyAscii, Qt::KeyboardModifiers modifiers);
