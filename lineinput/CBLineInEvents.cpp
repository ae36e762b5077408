// CBLineIn: the children's events turned into the control's events; focus; dropped files.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

#include "lineinput/CBLineIn.h"
#include "lineinput/CBLineInPrivate.h"
#include "lineinput/FilterKey.h"
#include "lineinput/KeyAscii.h"
#include "lineinput/KeyEvents.h"
#include "lineinput/LineInputParts.h"

short MouseButtonCode(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}

short MouseButtonsCode(Qt::MouseButtons buttons) {
  short code = 0;
  if (buttons & Qt::LeftButton) code |= 1;
  if (buttons & Qt::RightButton) code |= 2;
  if (buttons & Qt::MiddleButton) code |= 4;
  return code;
}

short ShiftCode(Qt::KeyboardModifiers modifiers) {
  short code = 0;
  if (modifiers & Qt::ShiftModifier) code |= 1;
  if (modifiers & Qt::ControlModifier) code |= 2;
  if (modifiers & Qt::AltModifier) code |= 4;
  return code;
}

namespace {

bool IsMouseEvent(QEvent::Type t) {
  return t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease ||
         t == QEvent::MouseButtonDblClick || t == QEvent::MouseMove;
}

bool IsDragEvent(QEvent::Type t) {
  return t == QEvent::DragEnter || t == QEvent::DragMove || t == QEvent::Drop;
}

// Focus that moves to a popup or comes with a window switch is no focus change of the editor.
bool CountsAsFocusChange(QEvent* event) {
  Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
  return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

// The local files of a drop, in the order the data gives them.
QStringList DroppedFiles(const QMimeData* mime) {
  QStringList files;
  if (!mime || !mime->hasUrls()) return files;
  for (const QUrl& url : mime->urls())
    if (url.isLocalFile()) files << url.toLocalFile();
  return files;
}

bool IsComboNavigationKey(int key) {
  return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
         key == Qt::Key_PageDown || key == Qt::Key_Home || key == Qt::Key_End ||
         key == Qt::Key_F4 || key == Qt::Key_Space;
}

}  // namespace

// --- Text changes -------------------------------------------------------------------------------------

void CBLineInPrivate::EditorTextChanged(QWidget* editor) {
  if (editor == mem) {
    if (memTrimming) return;
    TrimMemo(!memFromCode);
  }
  if (silent) return;
  const EditorStyle ownStyle = editor == txt   ? EditorStyle::TextBox
                               : editor == txi ? EditorStyle::FramedTextBox
                                               : EditorStyle::MultiLine;
  if (controlStyle != ownStyle) return;
  ClearMultiStringGrey();
  emit q->Change();
}

// The text of the combo in use changed, typed, picked or set from code.
void CBLineInPrivate::ComboTextChanged() {
  if (controlStyle != EditorStyle::Combo) return;
  ClearMultiStringGrey();
  emit q->Change();
}

// An entry chosen in a combo. Only a pick from the opened list is a click; browsing the closed
// box with the keys or the wheel only shows another entry.
void CBLineInPrivate::ComboItemActivated(const LineComboBox* from) {
  ComboTextChanged();
  if (!from->Browsing()) emit q->Click();
}

void CBLineIn::FireEventChange() { emit Change(); }
void CBLineIn::SendChangeMsg() { emit Change(); }

void CBLineIn::SetTextFocus() {
  if (QWidget* editor = d->FocusEditor()) editor->setFocus();
}

void CBLineIn::TerminateControl() { d->combo = nullptr; }

// --- Keys -------------------------------------------------------------------------------------------------

namespace {
// Types `keyAscii` into `target` in place of the key the user pressed.
void SendKey(QWidget* target, short keyAscii, Qt::KeyboardModifiers modifiers, bool& reentry) {
  std::unique_ptr<QKeyEvent> ev = KeyEventForAscii(keyAscii, modifiers);
  reentry = true;
  QCoreApplication::sendEvent(target, ev.get());
  reentry = false;
}

// Committed text with each character passed through `typed` (which may change or drop its
// code): a character whose code stays is kept as committed, a changed code becomes its own
// character, 0 drops it, and so does a control code (the editors take no such character as text).
template <typename Typed>
QString PassCommitted(const QString& text, Typed typed) {
  QString out;
  for (char32_t cp : text.toUcs4()) {
    const short original = cp < 0x20 ? static_cast<short>(cp) : KeyAsciiFromCodePoint(cp);
    short keyAscii = original;
    typed(keyAscii);
    if (keyAscii == original) {
      out += QString::fromUcs4(&cp, 1);
    } else if (keyAscii < 0 || keyAscii >= 0x20) {
      const char32_t replaced = CodePointFromKeyAscii(keyAscii);
      out += QString::fromUcs4(&replaced, 1);
    }
  }
  return out;
}

}  // namespace

void CBLineInPrivate::TypedCharacter(QWidget* editor, short& keyAscii) {
  emit q->KeyPressBeforeCheck(keyAscii);
  FilterKey(keyAscii, textBoxStyle, Std(textMask));
  if (editor == txt && keyAscii == 13 && buttonClickOnEnter) q->DoButtonClick(true);
  emit q->KeyPress(keyAscii);
}

bool CBLineInPrivate::HandleEditorKey(QWidget* editor, QKeyEvent* event) {
  if (keyReentry || event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) return false;
  short keyCode = VirtualKeyCode(*event), shift = ShiftCode(event->modifiers());
  emit q->KeyDown(keyCode, shift);

  std::optional<short> typed = TypedKeyAscii(*event);
  if (!typed) return false;
  short keyAscii = *typed;
  TypedCharacter(editor, keyAscii);

  if (keyAscii == *typed) return false;  // the editor takes the key as it was typed
  if (keyAscii != 0) SendKey(editor, keyAscii, event->modifiers(), keyReentry);
  return true;
}

// Text an input method commits (dead keys, compose, IBus or fcitx) is typed character by
// character, as keys are; its preedit is only shown and passes as it is.
void CBLineInPrivate::HandleCommittedText(QWidget* editor, QInputMethodEvent* event) {
  if (event->commitString().isEmpty()) return;
  const QString passed = editor == cmb0 || editor == cmb2
                             ? PassCommitted(event->commitString(),
                                             [this](short& k) { emit q->ComboKeyPress(k); })
                             : PassCommitted(event->commitString(),
                                             [&](short& k) { TypedCharacter(editor, k); });
  if (passed != event->commitString())
    event->setCommitString(passed, event->replacementStart(), event->replacementLength());
}

bool CBLineInPrivate::HandleComboKey(QComboBox* c, QKeyEvent* event) {
  if (keyReentry) return false;
  std::optional<short> typed = TypedKeyAscii(*event);
  if (typed) {
    short keyAscii = *typed;
    emit q->ComboKeyPress(keyAscii);
    if (keyAscii != *typed) {
      if (keyAscii != 0) SendKey(c, keyAscii, event->modifiers(), keyReentry);
      return true;
    }
  }
  // A locked list cannot be changed from the keyboard.
  if (locked && (IsComboNavigationKey(event->key()) || (!c->isEditable() && typed)))
    return true;
  return false;
}

// --- Mouse --------------------------------------------------------------------------------------------------

void CBLineInPrivate::HandleEditorMouse(QWidget* child, QEvent* event) {
  auto* me = static_cast<QMouseEvent*>(event);
  QWidget* receiver = child == mem ? mem->viewport() : child;
  QPointF pos = receiver == child ? me->position() : me->position() + QPointF(receiver->pos());
  short shift = ShiftCode(me->modifiers());
  float x = static_cast<float>(pos.x()), y = static_cast<float>(pos.y());
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      short button = MouseButtonCode(me->button());
      pressedChild = child;
      suppressClick = false;
      emit q->MouseDown(button, shift, x, y);
      break;
    }
    case QEvent::MouseMove: {
      short buttons = MouseButtonsCode(me->buttons());
      emit q->MouseMove(buttons, shift, x, y);
      break;
    }
    case QEvent::MouseButtonRelease: {
      short button = MouseButtonCode(me->button());
      emit q->MouseUp(button, shift, x, y);
      if (me->button() == Qt::LeftButton && pressedChild == child && !suppressClick &&
          receiver->rect().contains(me->position().toPoint()))
        emit q->Click();
      pressedChild = nullptr;
      suppressClick = false;
      break;
    }
    case QEvent::MouseButtonDblClick:
      // The second press of a double click is the double click; its release is no click.
      if (me->button() == Qt::LeftButton) {
        suppressClick = true;
        pressedChild = child;
        emit q->DblClick();
      }
      break;
    default: break;
  }
}

void CBLineInPrivate::HandleLabelMouse(QEvent* event) {
  auto* me = static_cast<QMouseEvent*>(event);
  short button = MouseButtonCode(me->button());
  short shift = ShiftCode(me->modifiers());
  float x = static_cast<float>(me->position().x()), y = static_cast<float>(me->position().y());
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      pressedLabel = true;
      emit q->LabelMouseDown(button, shift, x, y);
      break;
    case QEvent::MouseButtonRelease: {
      if (button == 2) {
        short popShift = shift;
        emit q->LabelPopMenu(popShift);
      }
      emit q->LabelMouseUp(button, shift, x, y);
      if (me->button() == Qt::LeftButton && pressedLabel &&
          lbl->rect().contains(me->position().toPoint()))
        emit q->LabelClick();
      pressedLabel = false;
      break;
    }
    case QEvent::MouseButtonDblClick:
      if (me->button() == Qt::LeftButton) {
        pressedLabel = false;
        emit q->LabelDblClick();
      }
      break;
    default: break;
  }
}

// --- Dropped files -----------------------------------------------------------------------------------

bool CBLineInPrivate::HandleDrop(QWidget* target, QEvent* event) {
  auto* de = static_cast<QDropEvent*>(event);
  const QStringList files = DroppedFiles(de->mimeData());
  if (files.isEmpty()) {
    // Only files are taken; a dropped text changes nothing.
    de->ignore();
    return true;
  }
  if (event->type() != QEvent::Drop) {
    de->acceptProposedAction();
    return true;
  }
  if (target == txt) {
    SetEditorText(txt, files.size() > 1 && allowDDMultiFiles ? files.join(QStringLiteral("; "))
                                                             : files.front());
  } else if (target == anz) {
    SetAnzCaption(files.front());
  } else if (target == mem) {
    QString lines;
    for (const QString& f : files) lines += f + u'\n';
    SetMemoText(appendOleDDFiles ? mem->toPlainText() + lines : lines);
  }
  de->acceptProposedAction();
  return true;
}

// --- Dispatch ---------------------------------------------------------------------------------------------

bool CBLineIn::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();

  if (watched == d->watchedParent) {
    if (type == QEvent::PaletteChange) {
      const OleColor back = d->AmbientBackColor(), fore = d->AmbientForeColor();
      const bool backChanged = back != d->seenAmbientBack, foreChanged = fore != d->seenAmbientFore;
      d->seenAmbientBack = back;
      d->seenAmbientFore = fore;
      if (backChanged) AmbientChanged(QStringLiteral("BackColor"));
      if (foreChanged) AmbientChanged(QStringLiteral("ForeColor"));
    } else if (type == QEvent::FontChange) {
      AmbientChanged(QStringLiteral("Font"));
    }
    return false;
  }

  QWidget* w = qobject_cast<QWidget*>(watched);
  if (!w) return QWidget::eventFilter(watched, event);
  QWidget* memViewport = d->mem->viewport();

  // Text editors: keys and focus.
  if (w == d->txt || w == d->txi || w == d->mem) {
    switch (type) {
      case QEvent::KeyPress: return d->HandleEditorKey(w, static_cast<QKeyEvent*>(event));
      case QEvent::InputMethod:
        d->HandleCommittedText(w, static_cast<QInputMethodEvent*>(event));
        return false;
      case QEvent::KeyRelease: {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) return false;
        // A held key repeats its press (and its character), but is released only once.
        if (ke->isAutoRepeat()) return false;
        short keyCode = VirtualKeyCode(*ke), shift = ShiftCode(ke->modifiers());
        emit KeyUp(keyCode, shift);
        return false;
      }
      case QEvent::FocusIn:
        if (CountsAsFocusChange(event)) {
          SwitchMSGColors(w, 1);
          emit GotFocusText();
        }
        return false;
      case QEvent::FocusOut:
        if (CountsAsFocusChange(event)) {
          SwitchMSGColors(w, 0);
          emit LostFocusText();
        }
        return false;
      default: break;
    }
  }

  // Combos: typed characters, focus, and a locked list that does not open.
  if (w == d->cmb0 || w == d->cmb2) {
    auto* c = static_cast<QComboBox*>(w);
    switch (type) {
      case QEvent::KeyPress: return d->HandleComboKey(c, static_cast<QKeyEvent*>(event));
      case QEvent::InputMethod:
        d->HandleCommittedText(w, static_cast<QInputMethodEvent*>(event));
        return false;
      case QEvent::FocusIn:
        if (CountsAsFocusChange(event)) {
          SwitchMSGColors(w, 1);
          emit GotFocusCombo();
        }
        return false;
      case QEvent::FocusOut:
        if (CountsAsFocusChange(event)) {
          SwitchMSGColors(w, 0);
          emit LostFocusCombo();
        }
        return false;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel: return d->locked;
      default: return false;
    }
  }

  // Mouse and drops on the editors that pass them on.
  if (w == d->txt || w == d->txi || w == memViewport || w == d->anz) {
    QWidget* child = w == memViewport ? static_cast<QWidget*>(d->mem) : w;
    if (IsMouseEvent(type)) {
      d->HandleEditorMouse(child, event);
      return false;
    }
    if (IsDragEvent(type) && w != d->txi) return d->HandleDrop(child, event);
  }

  if (w == d->lbl && IsMouseEvent(type) && type != QEvent::MouseMove) {
    d->HandleLabelMouse(event);
    return false;
  }

  if (w == d->cmd && type == QEvent::MouseButtonRelease) {
    auto* me = static_cast<QMouseEvent*>(event);
    short button = MouseButtonCode(me->button()), shift = ShiftCode(me->modifiers());
    float x = static_cast<float>(me->position().x()), y = static_cast<float>(me->position().y());
    emit ButtonRightClick(button, shift, x, y);
    return false;
  }

  return QWidget::eventFilter(watched, event);
}
