// CBLineIn: text and selection of the editors, the list of the combo in use, colours, children.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include "lineinput/CBLineIn.h"
#include "lineinput/CBLineInPrivate.h"
#include "lineinput/CBLineInPropertyTable.h"
#include "lineinput/LineInputParts.h"
#include "lineinput/OleColor.h"
#include "support/Paths.h"

namespace {

bool InRange(int index, int count) { return index >= 0 && index < count; }

// Selection of a single-line box: start, length, text; sets skip values out of range.
int LineSelStart(const QLineEdit* e) {
  // With nothing selected the start is the caret position, so a caret after "ab" gives 2 and
  // SelLength gives 0.
  return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}
void SetLineSelStart(QLineEdit* e, int v) {
  // A negative value changes nothing, and a larger one is clamped to the text length: text "abc"
  // with v = 10 puts the caret at 3.
  if (v >= 0) e->setCursorPosition(std::min<int>(v, e->text().size()));
}
void SetLineSelLength(QLineEdit* e, int v) {
  if (v < 0) return;
  // The length is counted from the current start and cut to the rest of the text: text "hello",
  // start 2, v = 10 selects 2..5, which is "llo".
  int start = LineSelStart(e);
  e->setSelection(start, std::min<int>(v, e->text().size() - start));
}

// The cursor's selectionStart equals its position when nothing is selected, and the length is then
// 0.
int MemoSelStart(const QPlainTextEdit* m) { return m->textCursor().selectionStart(); }
int MemoSelLength(const QPlainTextEdit* m) {
  QTextCursor c = m->textCursor();
  return c.selectionEnd() - c.selectionStart();
}

}  // namespace

// --- Text ---------------------------------------------------------------------------------------------

QString CBLineIn::Text() const {
  // Only the editor of the current style is read. Display returns the stored caption, and any
  // style not listed here gives an empty string.
  switch (d->controlStyle) {
    case EditorStyle::TextBox: return d->txt->text();
    case EditorStyle::Combo: return d->combo ? d->combo->currentText() : QString();
    case EditorStyle::MultiLine: return d->mem->toPlainText();
    case EditorStyle::Display: return d->anzCaption;
    case EditorStyle::FramedTextBox: return d->txi->text();
    default: return QString();
  }
}

void CBLineInPrivate::SetComboText(QComboBox* c, const QString& text) {
  // A null combo or an unchanged text returns early, so no Change is raised for a text that is
  // already shown.
  if (!c || c->currentText() == text) return;
  const QString before = c->currentText();
  if (c->isEditable()) {
    c->setEditText(text);
  } else {
    // A list-only combo can show only the text of one of its items.
    int i = c->findText(text, Qt::MatchFixedString);
    if (i < 0) return;
    c->setCurrentIndex(i);
  }
  // Change follows only when the shown text really differs. For example, setting "abc" on a
  // list-only combo whose item is "ABC" shows "ABC".
  if (c->currentText() != before) ComboTextChanged();
}

void CBLineIn::SetText(const QString& value) {
  // The stored value and the combo are set in separate steps, and the notification uses the key of
  // the same property entry.
  StoreThrough(*d, lineprops::kText, value);
  d->SetComboText(d->combo, value);
  d->Notify(lineprops::kText.key);
}

void CBLineIn::SetTextSilent(const QString& value) {
  // While silent is set, EditorTextChanged returns before emitting Change, so filling the editors
  // raises no events. The flag must be cleared again before RedrawControl.
  d->silent = true;
  d->SetTextOfEditors(value);
  // repaint paints at once, while the flag is still set, instead of queuing an update.
  for (QWidget* w : {static_cast<QWidget*>(d->anz), static_cast<QWidget*>(d->txt),
                     static_cast<QWidget*>(d->txi), static_cast<QWidget*>(d->mem)})
    w->repaint();
  d->silent = false;
  RedrawControl();
  d->Notify("TextSilent");
}

// --- Selection ----------------------------------------------------------------------------------------

int CBLineIn::SelStart() const {
  switch (d->controlStyle) {
    case EditorStyle::TextBox: return LineSelStart(d->txt);
    case EditorStyle::Combo:
      // A list-only combo has no line edit, so it reports 0.
      return d->combo && d->combo->lineEdit() ? LineSelStart(d->combo->lineEdit()) : 0;
    case EditorStyle::MultiLine: return MemoSelStart(d->mem);
    case EditorStyle::FramedTextBox: return LineSelStart(d->txi);
    default: return 0;
  }
}

int CBLineIn::SelLength() const {
  switch (d->controlStyle) {
    case EditorStyle::TextBox: return d->txt->selectionLength();
    case EditorStyle::Combo:
      return d->combo && d->combo->lineEdit() ? d->combo->lineEdit()->selectionLength() : 0;
    case EditorStyle::MultiLine: return MemoSelLength(d->mem);
    case EditorStyle::FramedTextBox: return d->txi->selectionLength();
    default: return 0;
  }
}

QString CBLineIn::SelText() const {
  switch (d->controlStyle) {
    case EditorStyle::TextBox: return d->txt->selectedText();
    case EditorStyle::Combo:
      return d->combo && d->combo->lineEdit() ? d->combo->lineEdit()->selectedText() : QString();
    case EditorStyle::MultiLine:
      // QTextCursor marks line breaks with U+2029. Replacing them with '\n' makes the result match
      // toPlainText.
      return d->mem->textCursor().selectedText().replace(QChar(0x2029), u'\n');
    case EditorStyle::FramedTextBox: return d->txi->selectedText();
    default: return QString();
  }
}

void CBLineIn::SetSelStart(int value) {
  // Every editor gets the value, not only the one of the current style.
  SetLineSelStart(d->txt, value);
  SetLineSelStart(d->txi, value);
  if (value >= 0) {
    QTextCursor c = d->mem->textCursor();
    // characterCount includes the final paragraph separator, so "abc" counts 4 and the last valid
    // position is 3.
    c.setPosition(std::min(value, d->mem->document()->characterCount() - 1));
    d->mem->setTextCursor(c);
  }
  if (d->combo && d->combo->lineEdit()) SetLineSelStart(d->combo->lineEdit(), value);
  d->Notify("SelStart");
}

void CBLineIn::SetSelLength(int value) {
  SetLineSelLength(d->txt, value);
  SetLineSelLength(d->txi, value);
  if (value >= 0) {
    QTextCursor c = d->mem->textCursor();
    int start = c.selectionStart();
    // The anchor is placed at the old start and the position is moved with KeepAnchor. For text
    // "abcdef" (count 7), start 2 and value 10, the end is clamped to 6, selecting "cdef".
    c.setPosition(start);
    c.setPosition(std::min(start + value, d->mem->document()->characterCount() - 1),
                  QTextCursor::KeepAnchor);
    d->mem->setTextCursor(c);
  }
  if (d->combo && d->combo->lineEdit()) SetLineSelLength(d->combo->lineEdit(), value);
  d->Notify("SelLength");
}

void CBLineIn::SetSelText(const QString& value) {
  // insert replaces the current selection of each editor, whichever style is active.
  d->txt->insert(value);
  d->txi->insert(value);
  QTextCursor c = d->mem->textCursor();
  c.insertText(value);
  d->mem->setTextCursor(c);
  if (d->combo && d->combo->lineEdit()) {
    // Inserting through the line edit bypasses SetComboText, so the Change check is repeated here.
    QString before = d->combo->currentText();
    d->combo->lineEdit()->insert(value);
    if (d->combo->currentText() != before) d->ComboTextChanged();
  }
  d->Notify("SelText");
}

// --- List of the combo in use ----------------------------------------------------------------------

namespace {
// An insert must leave the selection and the edit text as they were (Qt would select the first
// item of an empty list).
void InsertKeepingSelection(QComboBox* c, int index, const QString& item) {
  const int before = c->currentIndex();
  const QString text = c->currentText();
  c->insertItem(index, item);
  // Inserting into an empty combo makes Qt select the new item. The old -1 index and the edit text
  // are put back.
  if (before < 0 && c->currentIndex() >= 0) {
    c->setCurrentIndex(-1);
    if (c->isEditable()) c->setEditText(text);
  }
}
}  // namespace

void CBLineIn::AddItem(const QString& Item, int Index) {
  QComboBox* c = d->combo;
  if (!c) return;
  if (Index == -1) {
    // Both lists are sorted alphabetically by the locale: the new item goes before the first
    // greater one.
    QCollator collator;
    // The collator uses the default locale.
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    int pos = c->count();
    // The comparison is strict, so an equal item goes after the existing ones. With "apple" and
    // "Cherry", adding "banana" gives pos 1; with no greater item, pos stays at count.
    for (int i = 0; i < c->count(); ++i) {
      if (collator.compare(Item, c->itemText(i)) < 0) {
        pos = i;
        break;
      }
    }
    InsertKeepingSelection(c, pos, Item);
    // NewIndex reports this position.
    d->newIndex = pos;
  } else if (Index >= 0 && Index <= c->count()) {
    InsertKeepingSelection(c, Index, Item);
    d->newIndex = Index;
  }
}

void CBLineIn::RemoveItem(int Index) {
  QComboBox* c = d->combo;
  if (Index < 0 || !c || Index >= c->count()) return;
  // These values are read before removeItem, which may move the current index.
  const bool wasSelected = c->currentIndex() == Index;
  const QString text = c->currentText();
  c->removeItem(Index);
  // Removing the selected item leaves no selection and the edit text as it was.
  if (wasSelected) {
    c->setCurrentIndex(-1);
    if (c->isEditable()) c->setEditText(text);
  }
}

void CBLineIn::Clear() {
  d->silent = true;
  d->SetTextOfEditors(QString());
  // Both combos are cleared, whichever one is in use.
  for (QComboBox* c : {d->cmb0, d->cmb2}) {
    c->clear();
    if (c->isEditable()) c->setEditText(QString());
  }
  // Slot 0 stays in the store as the empty entry that item data 0 points to.
  d->itemTags.assign(1, QVariant());
  d->newIndex = -1;
  d->edited = false;
  d->silent = false;
}

QString CBLineIn::List(int Index) const {
  return d->combo ? d->combo->itemText(Index) : QString();
}

int CBLineIn::ListCount() const { return d->combo ? d->combo->count() : 0; }

int CBLineIn::ListIndex() const { return d->combo ? d->combo->currentIndex() : 0; }

void CBLineIn::SetListIndex(int value) {
  // The index is a 16-bit value; one outside the list is refused.
  QComboBox* c = d->combo;
  // -1 clears the selection. The notification is sent even when the value is refused.
  if (c && value >= -1 && value <= 32767 && value < c->count()) c->setCurrentIndex(value);
  d->Notify("ListIndex");
}

int CBLineIn::NewIndex() const { return d->combo ? d->newIndex : 0; }

int CBLineIn::ItemData(int Index) const {
  QComboBox* c = d->combo;
  if (!c || !InRange(Index, c->count())) return 0;
  // An item without UserRole data gives an invalid variant, and toInt turns it into 0.
  return c->itemData(Index, Qt::UserRole).toInt();
}

void CBLineIn::SetItemData(int Index, int value) {
  QComboBox* c = d->combo;
  if (c && InRange(Index, c->count())) c->setItemData(Index, value, Qt::UserRole);
  d->Notify("ItemData");
}

QVariant CBLineIn::ItemTag(int Index) const {
  // The item's data is its slot in itemTags. Data 0, an invalid index or no combo read slot 0.
  int slot = ItemData(Index);
  if (slot < 0 || static_cast<size_t>(slot) >= d->itemTags.size()) return QVariant();
  return d->itemTags[slot];
}

void CBLineIn::SetItemTag(int Index, const QVariant& value) {
  int slot = ItemData(Index);
  // An item with data 0 has no slot of its own yet.
  if (slot == 0) {
    // A new slot past the end of the store; slot 0 never holds a tag.
    slot = std::max<int>(1, static_cast<int>(d->itemTags.size()));
    d->itemTags.resize(slot + 1);
    QComboBox* c = d->combo;
    if (c && InRange(Index, c->count())) c->setItemData(Index, slot, Qt::UserRole);
  }
  // Negative or stale data past the end of the store stores nothing.
  if (slot > 0 && static_cast<size_t>(slot) < d->itemTags.size()) d->itemTags[slot] = value;
  d->Notify("ItemTag");
}

int CBLineIn::TopIndex() const {
  QComboBox* c = d->combo;
  if (!c) return 0;
  // While the popup list is open, the row under its top-left pixel is the one shown first.
  if (c->view() && c->view()->isVisible()) {
    QModelIndex top = c->view()->indexAt(QPoint(1, 1));
    if (top.isValid()) return top.row();
  }
  // Otherwise the stored value is clamped to the last item: topIndex 10 with 4 items gives 3, and
  // an empty list gives 0.
  return std::min(d->topIndex, std::max(0, c->count() - 1));
}

void CBLineIn::SetTopIndex(int value) {
  QComboBox* c = d->combo;
  if (c && value >= 0 && value <= 32767 && value < c->count()) {
    d->topIndex = value;
    // The value is stored even if the popup is closed, and scrollTo only moves the view.
    if (c->view()) c->view()->scrollTo(c->model()->index(value, 0), QAbstractItemView::PositionAtTop);
  }
  d->Notify("TopIndex");
}

QVariant CBLineIn::SelectByItemTag(const QString& TG) {
  // The match ignores case and spaces around the tag, but TG itself is not trimmed. Only the first
  // match is selected, and the result is always an empty variant.
  const QString wanted = TG.toUpper();
  for (int i = 0; i < ListCount(); ++i) {
    const std::string tag = TrimSpaces(ItemTag(i).toString().toStdString());
    if (QString::fromStdString(tag).toUpper() == wanted) {
      SetListIndex(i);
      break;
    }
  }
  return QVariant();
}

void CBLineIn::ListFocusItemTag(const QString& TG) {
  for (int i = 0; i < ListCount(); ++i) {
    // Unlike SelectByItemTag, this comparison is exact, with no trimming and no case folding.
    if (ItemTag(i).toString() == TG) {
      SetListIndex(i);
      break;
    }
  }
}

int CBLineIn::cid() const {
  // With no selection, currentIndex is -1 and ItemData returns 0.
  return d->controlStyle == EditorStyle::Combo && d->combo ? ItemData(d->combo->currentIndex()) : 0;
}

// --- Colours and state --------------------------------------------------------------------------------

void CBLineIn::SwitchMSGColors(QWidget* ctr, int akt) {
  // Display and Outline keep their colours.
  if (d->controlStyle == EditorStyle::Display || d->controlStyle == EditorStyle::Outline || !ctr)
    return;
  // A non-zero akt comes from a focus-in. When multiStringGrey is set and the editor loses focus,
  // the foreground is set to the background colour.
  if (akt != 0 || !d->multiStringGrey) {
    d->SetColors(ctr, d->textBackColor, d->textForeColor);
  } else {
    // Not focused: the text takes the background colour and looks empty.
    d->SetColors(ctr, d->backColor, d->backColor);
  }
  ctr->update();
}

QVariant CBLineIn::SetActive(bool stat) {
  // The grey state is always the opposite of the enabled state.
  SetEnabled(stat);
  SetGreyControl(!stat);
  return QVariant();
}

// --- Children for the host ---------------------------------------------------------------------------

QPushButton* CBLineIn::ButtonControl() const { return d->buttonShow ? d->cmd : nullptr; }

QWidget* CBLineIn::TextBoxControl() const {
  switch (d->controlStyle) {
    case EditorStyle::TextBox:
    case EditorStyle::FramedTextBox: return d->txt;
    case EditorStyle::MultiLine: return d->mem;
    default: return nullptr;
  }
}

QComboBox* CBLineIn::ComboControl() const {
  return d->controlStyle == EditorStyle::Combo ? d->combo : nullptr;
}

// For FramedTextBox the container con is returned, not the field inside it.
QWidget* CBLineIn::InnerControl() const {
  switch (d->controlStyle) {
    case EditorStyle::TextBox: return d->txt;
    case EditorStyle::Combo: return d->combo;
    case EditorStyle::MultiLine: return d->mem;
    case EditorStyle::Display: return d->lbl;
    case EditorStyle::FramedTextBox: return d->con;
    default: return nullptr;
  }
}

QWidget* CBLineIn::LabelControl() const {
  return d->controlStyle == EditorStyle::Display ? d->anz : nullptr;
}
