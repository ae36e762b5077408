/*
 * Translates between Qt key events and the line input's Windows-style codes. VirtualKeyCode names
 * the physical key by checking keypad keys, then the ranges whose numbers agree, then a table.
 * TypedKeyAscii gives the character a press types. KeyEventForAscii works the other way and builds
 * a press that types a given code.
 */
#include "lineinput/KeyEvents.h"

#include "lineinput/KeyAscii.h"

namespace {

struct KeyMap {
  int qtKey;
  short vk;
};

// The table is searched in order and the first match wins. Several Qt keys share one code:
// Key_Equal and Key_Plus are both 187, and Ü shares 186 with the semicolon.
const KeyMap kKeys[] = {
    {Qt::Key_Backspace, 8},  {Qt::Key_Tab, 9},        {Qt::Key_Backtab, 9},
    {Qt::Key_Return, 13},    {Qt::Key_Enter, 13},     {Qt::Key_Shift, 16},
    {Qt::Key_Control, 17},   {Qt::Key_Alt, 18},       {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, 20},  {Qt::Key_Escape, 27},    {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},    {Qt::Key_PageDown, 34},  {Qt::Key_End, 35},
    {Qt::Key_Home, 36},      {Qt::Key_Left, 37},      {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},     {Qt::Key_Down, 40},      {Qt::Key_Print, 44},
    {Qt::Key_Insert, 45},    {Qt::Key_Delete, 46},    {Qt::Key_Meta, 91},
    {Qt::Key_Menu, 93},      {Qt::Key_NumLock, 144},  {Qt::Key_ScrollLock, 145},
    {Qt::Key_Semicolon, 186}, {Qt::Key_Equal, 187},   {Qt::Key_Plus, 187},
    {Qt::Key_Comma, 188},    {Qt::Key_Minus, 189},    {Qt::Key_Period, 190},
    {Qt::Key_Slash, 191},    {Qt::Key_QuoteLeft, 192}, {Qt::Key_BracketLeft, 219},
    {Qt::Key_Backslash, 220}, {Qt::Key_BracketRight, 221}, {Qt::Key_Apostrophe, 222},
    // The German keys where the German layout has them.
    {Qt::Key_Udiaeresis, 186}, {Qt::Key_Odiaeresis, 192}, {Qt::Key_Adiaeresis, 222},
    {Qt::Key_ssharp, 219},   {Qt::Key_NumberSign, 191}, {Qt::Key_Less, 226},
};

}  // namespace

short VirtualKeyCode(const QKeyEvent& event) {
  const int key = event.key();
  const bool keypad = event.modifiers() & Qt::KeypadModifier;
  if (keypad) {
    // Keypad 5 gives 96 + 5 = 101; the keypad comma and period both give 110.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<short>(96 + key - Qt::Key_0);
    switch (key) {
      case Qt::Key_Asterisk: return 106;
      case Qt::Key_Plus: return 107;
      case Qt::Key_Minus: return 109;
      case Qt::Key_Period:
      case Qt::Key_Comma: return 110;
      case Qt::Key_Slash: return 111;
      default: break;
    }
  }
  // Qt's letter and digit key values equal their ASCII codes, which are also the virtual-key
  // codes: Key_A is 65.
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<short>(key);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<short>(key);
  // F5 gives 112 + 4 = 116.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<short>(112 + key - Qt::Key_F1);
  for (const KeyMap& m : kKeys)
    if (m.qtKey == key) return m.vk;
  return 0;
}

std::optional<short> TypedKeyAscii(const QKeyEvent& event) {
  const int key = event.key();
  const Qt::KeyboardModifiers mods = event.modifiers();
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return std::nullopt;  // moves the focus
  // Ctrl with a letter, but without Alt, types a control code: Ctrl+C gives 3 and Ctrl+V gives 22.
  // With Alt added, the code falls through to the event's text.
  if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && key >= Qt::Key_A &&
      key <= Qt::Key_Z)
    return static_cast<short>(key - Qt::Key_A + 1);
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Delete: return std::nullopt;
    default: break;
  }
  const QString text = event.text();
  if (text.isEmpty()) return std::nullopt;
  // Only the first code point counts; toUcs4 joins a surrogate pair into one.
  const char32_t cp = text.toUcs4().value(0);
  if (cp == 0x7F) return std::nullopt;
  // Other control characters pass as their code; 0x7F was refused above.
  if (cp < 0x20) return static_cast<short>(cp);
  return KeyAsciiFromCodePoint(cp);
}

std::unique_ptr<QKeyEvent> KeyEventForAscii(short keyAscii, Qt::KeyboardModifiers modifiers) {
  auto make = [](int key, Qt::KeyboardModifiers m, const QString& text) {
    return std::make_unique<QKeyEvent>(QEvent::KeyPress, key, m, text);
  };
  // Only Shift is passed on for typed characters; Ctrl and Alt are dropped.
  const Qt::KeyboardModifiers shiftOnly = modifiers & Qt::ShiftModifier;
  switch (keyAscii) {
    case 8: return make(Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    case 9: return make(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    case 13: return make(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    case 27: return make(Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    default: break;
  }
  // For example, 22 becomes Key_A + 21, which is Ctrl+V, with the character 22 as text.
  if (keyAscii >= 1 && keyAscii <= 26)
    return make(Qt::Key_A + keyAscii - 1, Qt::ControlModifier, QString(QChar(keyAscii)));
  const char32_t cp = CodePointFromKeyAscii(keyAscii);
  const QString text = QString::fromUcs4(&cp, 1);
  // Latin-1 keys are named by their upper-case character; other characters by their text only.
  int key = Qt::Key_unknown;
  // 'a' gets Key_A (65) with text "a". ÿ, whose upper case lies beyond 0xFF, keeps its own code as
  // key. € (code 128) maps outside Latin-1 and gets Key_unknown.
  if (cp <= 0xFF) {
    const char16_t upper = QChar(cp).toUpper().unicode();
    key = upper <= 0xFF ? upper : static_cast<int>(cp);
  }
  return make(key, shiftOnly, text);
}
