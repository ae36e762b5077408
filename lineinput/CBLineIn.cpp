// CBLineIn: children, their colours, ambient values, construction, and the properties' get and set.
#include "lineinput/CBLineIn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cstdio>

#include "lineinput/CBLineInPrivate.h"
#include "lineinput/CBLineInPropertyTable.h"
#include "lineinput/LineInputParts.h"
#include "lineinput/OleColor.h"
#include "platform/core/Hooks.h"

namespace {

// Shown by AboutBox after the class name.
const char* const kDescription = "Eingabezeile für Konfigurationen und Suche !";

// The general number format of a twips value: no decimals when it is whole.
std::string GeneralNumber(double v) {
  char buf[32];
  // %.15g keeps up to 15 significant digits and drops trailing zeros: 15.0 gives "15",
  // 26.666666666666668 gives "26.6666666666667".
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

}  // namespace

Qt::Alignment AlignmentFlags(int a) {
  // 1 is right and 2 is centred; every other value, including negatives and 3 or more, falls back
  // to left. All three are vertically centred.
  return (a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
}

QString RightTrimmed(const QString& s) {
  // Only trailing spaces are removed, not tabs: "ab  " gives "ab", and a text of spaces only gives
  // an empty string.
  qsizetype n = s.size();
  while (n > 0 && s[n - 1] == u' ') --n;
  return s.left(n);
}

// --- Private: children ----------------------------------------------------------------------------

CBLineInPrivate::CBLineInPrivate(CBLineIn* owner) : q(owner) {}

void CBLineInPrivate::CreateChildren() {
  // Every child is parented to the control, so Qt deletes them with it; txi alone lives inside con
  // and shows only when con is shown.
  lbl = new QLabel(q);
  lbl->setObjectName(QStringLiteral("lbl"));
  lbl->setTextFormat(Qt::PlainText);

  chk = new QCheckBox(q);
  chk->setObjectName(QStringLiteral("chk"));
  chk->hide();

  txt = new QLineEdit(q);
  txt->setObjectName(QStringLiteral("txt"));
  txt->hide();

  cmb0 = new LineComboBox(q);
  cmb0->setObjectName(QStringLiteral("cmb0"));
  cmb0->setEditable(true);
  cmb0->setInsertPolicy(QComboBox::NoInsert);  // Enter never adds an item by itself
  cmb0->setCompleter(nullptr);                 // nor completes the typed text
  cmb0->hide();

  cmb2 = new LineComboBox(q);
  cmb2->setObjectName(QStringLiteral("cmb2"));
  cmb2->hide();
  // The open list shows ComboLines items in every style (some show a menu otherwise).
  for (QComboBox* c : {cmb0, cmb2}) c->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));

  mem = new QPlainTextEdit(q);
  mem->setObjectName(QStringLiteral("mem"));
  // The multi-line box always shows its vertical scroll bar, even when the text fits.
  mem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Tab moves the focus on instead of inserting a tab character.
  mem->setTabChangesFocus(true);
  mem->hide();

  anz = new QLabel(q);
  anz->setObjectName(QStringLiteral("anz"));
  anz->setTextFormat(Qt::PlainText);
  anz->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  // anz paints its own Window colour, the one SetBackColorOf gives it.
  anz->setAutoFillBackground(true);
  anz->setIndent(2);
  anz->setAcceptDrops(true);
  anz->hide();

  con = new InnerFieldFrame(q);
  con->setObjectName(QStringLiteral("con"));
  con->hide();

  txi = new QLineEdit(con);
  txi->setObjectName(QStringLiteral("txi"));
  txi->setFrame(false);
  txi->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  txi->setAcceptDrops(false);

  cmd = new QPushButton(q);
  cmd->setObjectName(QStringLiteral("cmd"));
  cmd->setAutoDefault(false);
  cmd->hide();

  gry = new QFrame(q);
  gry->setObjectName(QStringLiteral("gry"));
  gry->setAutoFillBackground(true);
  gry->setBackgroundRole(QPalette::Button);
  gry->setFrameStyle(QFrame::Box | QFrame::Plain);
  gry->hide();

  shp = new OutlineShape(q);
  shp->setObjectName(QStringLiteral("shp"));
  shp->hide();
  SetForeColorOf(shp, CBLineIn::SystemColor(16));  // outline in the button shadow colour

  img = new QLabel(q);
  img->setObjectName(QStringLiteral("img"));
  img->hide();

  for (QWidget* w : {static_cast<QWidget*>(txt), static_cast<QWidget*>(txi),
                     static_cast<QWidget*>(mem), mem->viewport(), static_cast<QWidget*>(anz),
                     static_cast<QWidget*>(lbl), static_cast<QWidget*>(cmd),
                     static_cast<QWidget*>(cmb0), static_cast<QWidget*>(cmb2)}) {
    // The control's eventFilter sees these children's events first. mem is filtered on its
    // viewport too, because a QPlainTextEdit receives its mouse and paint events there.
    w->installEventFilter(q);
  }
  for (QWidget* w : {static_cast<QWidget*>(txt), static_cast<QWidget*>(txi), mem->viewport(),
                     static_cast<QWidget*>(anz)}) {
    w->setMouseTracking(true);  // MouseMove without a pressed button, too
  }

  // Each editor passes itself, so the shared handler knows which one changed.
  QObject::connect(txt, &QLineEdit::textChanged, q, [this] { EditorTextChanged(txt); });
  QObject::connect(txi, &QLineEdit::textChanged, q, [this] { EditorTextChanged(txi); });
  QObject::connect(mem, &QPlainTextEdit::textChanged, q, [this] { EditorTextChanged(mem); });
  // textEdited fires only for typing, not for setText from code.
  QObject::connect(cmb0->lineEdit(), &QLineEdit::textEdited, q, [this] { ComboTextChanged(); });
  // activated fires only on a user's choice, not when the index is set from code.
  QObject::connect(cmb0, &QComboBox::activated, q, [this] { ComboItemActivated(cmb0); });
  QObject::connect(cmb2, &QComboBox::activated, q, [this] { ComboItemActivated(cmb2); });
  QObject::connect(chk, &QCheckBox::stateChanged, q, [this] {
    // Value() turns a partially checked box into Checked, so the signal always carries a plain
    // true or false.
    bool value = q->Value();
    emit q->CheckBoxChanged(value);
  });
  QObject::connect(cmd, &QPushButton::clicked, q, [this] { OnButtonClicked(); });
}

// --- Private: children's values --------------------------------------------------------------------

namespace {
// These properties hold the OLE colour exactly as it was set (a system colour code included), so
// BackColorOf and ForeColorOf return that code rather than the resolved colour.
const char* const kBackProperty = "lineInputBackColor";
const char* const kForeProperty = "lineInputForeColor";

// allGroups true sets every colour group, Disabled included. False sets only Active and Inactive,
// so a disabled widget keeps the style's greyed colour.
void SetRoleColor(QWidget* w, QPalette::ColorRole role, const QColor& c, bool allGroups) {
  QPalette p = w->palette();
  if (allGroups) {
    p.setColor(role, c);
  } else {
    p.setColor(QPalette::Active, role, c);
    p.setColor(QPalette::Inactive, role, c);
  }
  w->setPalette(p);
}
}  // namespace

void CBLineInPrivate::SetBackColorOf(QWidget* w, OleColor back) {
  if (!w) return;
  QColor c = ResolveOleColor(back);
  // The unresolved value is stored before painting, for BackColorOf.
  w->setProperty(kBackProperty, QVariant::fromValue<uint>(back));
  if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) {
    // For the editors, Base is the background of the text area.
    SetRoleColor(w, QPalette::Base, c, true);
  } else if (qobject_cast<QComboBox*>(w)) {
    // A combo needs both roles: Base for its edit field and list, Button for the face of the box.
    SetRoleColor(w, QPalette::Base, c, true);
    SetRoleColor(w, QPalette::Button, c, true);
  } else if (qobject_cast<QPushButton*>(w)) {
    SetRoleColor(w, QPalette::Button, c, true);
  } else if (w == lbl) {
    SetRoleColor(w, QPalette::Window, c, true);  // kept, not painted: the caption is transparent
  } else if (w == shp) {
    // A shape has no background of its own.
  } else {
    // Every other child, such as anz, gry, img or chk, fills its background from Window.
    SetRoleColor(w, QPalette::Window, c, true);
    w->setAutoFillBackground(true);
  }
  w->update();
}

void CBLineInPrivate::SetForeColorOf(QWidget* w, OleColor fore) {
  if (!w) return;
  QColor c = ResolveOleColor(fore);
  w->setProperty(kForeProperty, QVariant::fromValue<uint>(fore));
  if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) {
    // Foreground colours leave the Disabled group alone, so disabled text still looks disabled.
    SetRoleColor(w, QPalette::Text, c, false);
  } else if (qobject_cast<QComboBox*>(w)) {
    SetRoleColor(w, QPalette::Text, c, false);
    SetRoleColor(w, QPalette::ButtonText, c, false);
  } else if (w == shp) {
    // The shape has only an outline, so the foreground colour becomes its border.
    shp->SetBorderColor(c);
  } else {
    SetRoleColor(w, QPalette::WindowText, c, false);
  }
  w->update();
}

void CBLineInPrivate::SetColors(QWidget* w, OleColor back, OleColor fore) {
  SetBackColorOf(w, back);
  SetForeColorOf(w, fore);
}

CBLineIn::OleColor CBLineInPrivate::BackColorOf(const QWidget* w) {
  // A null widget, or one that was never given a colour, yields 0 because the missing property
  // converts to 0.
  return w ? w->property(kBackProperty).toUInt() : 0;
}

CBLineIn::OleColor CBLineInPrivate::ForeColorOf(const QWidget* w) {
  return w ? w->property(kForeProperty).toUInt() : 0;
}

void CBLineInPrivate::SetAnzCaption(const QString& text) {
  // anzCaption keeps the text with its ampersands; only the shown text is changed.
  anzCaption = text;
  // Without mnemonics an "&" is shown as it is; with them it marks the next character.
  if (useMnemonic) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
      // An "&" skips itself and keeps the next character: "&Datei" shows "Datei", "a&&b" shows
      // "a&b", and a final "&" has no next character, so "x&" stays "x&".
      if (text[i] == u'&' && i + 1 < text.size()) ++i;
      shown += text[i];
    }
    anz->setText(shown);
  } else {
    anz->setText(text);
  }
}

void CBLineInPrivate::SetPasswordCharOf(QLineEdit* e, const QString& ch) {
  // An empty character turns the mask off. The style sheet is cleared as a whole, so a password
  // character is the only style this edit keeps.
  if (ch.isEmpty()) {
    e->setEchoMode(QLineEdit::Normal);
    e->setStyleSheet(QString());
    return;
  }
  e->setEchoMode(QLineEdit::Password);
  // The style property takes a Unicode code point, and only the first one counts: "*" becomes 42,
  // and any further characters are ignored.
  e->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: %1; }")
                       .arg(static_cast<uint>(ch.toUcs4().value(0))));
}

// Every child that shows the control's text, the caption label anz included; SetTextFont gives
// them all one font.
std::array<QWidget*, 6> CBLineInPrivate::TextEditors() const {
  return {txt, txi, mem, anz, cmb0, cmb2};
}

void CBLineInPrivate::SetTextFont(const QFont& font) {
  for (QWidget* w : TextEditors()) w->setFont(font);
  // A combo with a style sheet keeps its own text box on the application's font.
  for (QComboBox* c : {cmb0, cmb2})
    if (QLineEdit* edit = c->lineEdit()) edit->setFont(font);
}

void CBLineInPrivate::ApplyLocked() {
  // cmb2 is not editable and has no line edit, so only cmb0's text is locked. txt, txi and mem are
  // locked along with it.
  txt->setReadOnly(locked);
  txi->setReadOnly(locked);
  mem->setReadOnly(locked);
  cmb0->lineEdit()->setReadOnly(locked);
}

void CBLineInPrivate::ApplyPasswordChar() {
  // A multi-line box shows its text in any case.
  SetPasswordCharOf(txt, passwordChar);
  SetPasswordCharOf(txi, passwordChar);
}

void CBLineInPrivate::ApplyMaxLength() {
  // 0 or a negative value means no limit, stored as 32767, QLineEdit's own default; MaxLength()
  // turns 32767 back into 0.
  txt->setMaxLength(maxLength > 0 ? maxLength : 32767);
  txi->setMaxLength(maxLength > 0 ? maxLength : 32767);
}

void CBLineInPrivate::SetEditorText(QLineEdit* e, const QString& text) {
  // Comparing first means an unchanged text does not reset the cursor or emit textChanged again.
  if (e->text() != text) e->setText(text);
}

void CBLineInPrivate::SetMemoText(const QString& text) {
  if (mem->toPlainText() == text) return;
  // mem emits textChanged synchronously inside setPlainText, so while the flag is set the handler
  // can tell this set from typing.
  memFromCode = true;
  mem->setPlainText(text);
  memFromCode = false;
}

void CBLineInPrivate::SetTextOfEditors(const QString& text) {
  // One text reaches all four views; anz is handled through SetAnzCaption so that mnemonics apply.
  SetEditorText(txi, text);
  SetEditorText(txt, text);
  SetMemoText(text);
  SetAnzCaption(text);
}

void CBLineInPrivate::TrimMemo(bool typed) {
  // The multi-line box keeps MaxLength too: what goes beyond is dropped where it was typed,
  // or at the end of a text set from code.
  if (maxLength <= 0 || memTrimming) return;
  // characterCount includes the final paragraph separator, hence the -1. With maxLength 5 and
  // "abcdefg", 8 - 1 - 5 gives over = 2.
  int over = mem->document()->characterCount() - 1 - maxLength;
  if (over <= 0) return;
  // Removing text changes the document again; the flag makes a nested call return at once.
  memTrimming = true;
  QTextCursor cursor = mem->textCursor();
  // When typing, the `over` characters just before the cursor go. With "abcdefg" and the cursor at
  // 7, positions 5 to 7 ("fg") are removed. If the cursor sits too near the start, the excess is
  // cut from the end instead.
  if (typed && cursor.position() >= over) {
    cursor.setPosition(cursor.position() - over, QTextCursor::KeepAnchor);
  } else {
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, over);
  }
  cursor.removeSelectedText();
  memTrimming = false;
}

void CBLineInPrivate::ClearMultiStringGrey() {
  // Does nothing if the grey state is already off.
  if (!multiStringGrey) return;
  multiStringGrey = false;
  // The text becomes readable at once.
  if (QWidget* editor = StyleEditor()) q->SwitchMSGColors(editor, 0);
}

// --- Private: ambient values ------------------------------------------------------------------------

QFont CBLineInPrivate::AmbientFont() const {
  QWidget* host = q->parentWidget();
  // The ambient values are those of the parent widget, or of the application when there is none.
  return host ? host->font() : QGuiApplication::font();
}

CBLineIn::OleColor CBLineInPrivate::AmbientBackColor() const {
  QWidget* host = q->parentWidget();
  // The host's own background role is used, so a parent that fills from some other role still
  // gives its visible colour.
  QColor c = host ? host->palette().color(host->backgroundRole())
                  : QGuiApplication::palette().color(QPalette::Window);
  return OleColorFromQColor(c);
}

CBLineIn::OleColor CBLineInPrivate::AmbientForeColor() const {
  QWidget* host = q->parentWidget();
  QColor c = host ? host->palette().color(host->foregroundRole())
                  : QGuiApplication::palette().color(QPalette::WindowText);
  return OleColorFromQColor(c);
}

void CBLineInPrivate::WatchParent() {
  // With an unchanged parent the early return also keeps the seen ambient colours as they are.
  if (watchedParent == q->parentWidget()) return;
  // Only one parent is watched at a time: the filter moves from the old parent to the new one.
  if (watchedParent) watchedParent->removeEventFilter(q);
  watchedParent = q->parentWidget();
  if (watchedParent) watchedParent->installEventFilter(q);
  // The ambient colours at the time the watch starts become the last seen values.
  seenAmbientBack = AmbientBackColor();
  seenAmbientFore = AmbientForeColor();
}

// --- Construction ----------------------------------------------------------------------------------

CBLineIn::CBLineIn(QWidget* parent) : QWidget(parent), d(std::make_unique<CBLineInPrivate>(this)) {
  // The children come first: several properties read from them (Font from txt, LabelFont from
  // lbl).
  d->CreateChildren();
  d->WatchParent();
  InitProperties();
}

CBLineIn::~CBLineIn() {
  TerminateControl();
  // Takes back the filter WatchParent installed on a parent that may outlive the control.
  if (d->watchedParent) d->watchedParent->removeEventFilter(this);
}

void CBLineIn::AmbientChanged(const QString& propertyName) {
  // Only while AutoAmbientChanges is on. The names must match exactly; any other name is ignored.
  if (!d->autoAmbientChanges) return;
  if (propertyName == u"BackColor") {
    SetBackColor(d->AmbientBackColor());
  } else if (propertyName == u"ForeColor") {
    SetForeColor(d->AmbientForeColor());
  } else if (propertyName == u"Font") {
    // The one ambient font goes to the text, the button and the label alike.
    QFont font = d->AmbientFont();
    SetFont(font);
    SetButtonFont(font);
    SetLabelFont(font);
  }
}

void CBLineIn::changeEvent(QEvent* event) {
  // After reparenting, the watch and the seen ambient colours move to the new parent.
  if (event->type() == QEvent::ParentChange) d->WatchParent();
  QWidget::changeEvent(event);
}

void CBLineIn::AboutBox() {
  // With 15 twips per pixel, the lines read "15 Twips per Pixel X" and "15 Twips per Pixel Y".
  std::string text = Std(CTLClassName()) + " - " + kDescription + "\n\n" +
                     GeneralNumber(platform::TwipsPerPixelX()) + " Twips per Pixel X\n" +
                     GeneralNumber(platform::TwipsPerPixelY()) + " Twips per Pixel Y";
  platform::ShowMessage(Std(CTLClassName()), text);
}

// --- Plain properties -----------------------------------------------------------------------------------
// A set stores through the property's row, which says where the value lives; then come the steps
// the property runs after it, and last the container's notification under the row's key.

using namespace lineprops;

namespace {
enum class Then { Nothing, Redraw };

void Set(CBLineInPrivate& d, const PropertyRow& row, const PropertyValue& value,
         Then then = Then::Nothing) {
  // The optional redraw comes between the store and the notification, so listeners see the control
  // already redrawn.
  StoreThrough(d, row, value);
  if (then == Then::Redraw) d.q->RedrawControl();
  d.Notify(row.key);
}
}  // namespace

int CBLineIn::ControlStyle() const { return static_cast<int>(d->controlStyle); }
void CBLineIn::SetControlStyle(int value) {
  StoreThrough(*d, kControlStyle, value);
  // The inner controls are reparented and the combo is chosen before the redraw, so the layout
  // uses the widgets of the new style.
  d->ParentInnerControls();
  d->SelectComboControl();
  RedrawControl();
  d->Notify(kControlStyle.key);
}

int CBLineIn::ComboStyle() const { return d->comboStyle; }
void CBLineIn::SetComboStyle(int value) {
  StoreThrough(*d, kComboStyle, value);
  // A new combo style only picks the combo control, with no redraw.
  d->SelectComboControl();
  d->Notify(kComboStyle.key);
}

int CBLineIn::ComboLines() const { return d->comboLines; }
void CBLineIn::SetComboLines(int value) {
  StoreThrough(*d, kComboLines, value);
  // A new number of lines resizes the open list; nothing else is redrawn.
  d->SizeComboList();
  d->Notify(kComboLines.key);
}

int CBLineIn::LabelWidth() const { return d->labelWidth; }
void CBLineIn::SetLabelWidth(int value) { Set(*d, kLabelWidth, value, Then::Redraw); }
int CBLineIn::FixedBlockWidth() const { return d->fixedBlockWidth; }
void CBLineIn::SetFixedBlockWidth(int value) { Set(*d, kFixedBlockWidth, value, Then::Redraw); }
int CBLineIn::ButtonWidth() const { return d->buttonWidth; }
void CBLineIn::SetButtonWidth(int value) {
  // 0 asks for an automatic width: a framed text box gives txt's height minus 4 (24 gives 20), and
  // any other style gives 32.
  if (value == 0) value = d->controlStyle == EditorStyle::FramedTextBox ? d->txt->height() - 4 : 32;
  Set(*d, kButtonWidth, value, Then::Redraw);
}
int CBLineIn::ControlDistance() const { return d->controlDistance; }
void CBLineIn::SetControlDistance(int value) { Set(*d, kControlDistance, value, Then::Redraw); }
int CBLineIn::TopDistance() const { return d->topDistance; }
void CBLineIn::SetTopDistance(int value) { Set(*d, kTopDistance, value, Then::Redraw); }
int CBLineIn::LeftOffset() const { return d->leftOffset; }
void CBLineIn::SetLeftOffset(int value) { Set(*d, kLeftOffset, value, Then::Redraw); }

bool CBLineIn::ButtonShow() const { return d->buttonShow; }
void CBLineIn::SetButtonShow(bool value) { Set(*d, kButtonShow, value, Then::Redraw); }
bool CBLineIn::CheckboxShow() const { return d->checkboxShow; }
void CBLineIn::SetCheckboxShow(bool value) { Set(*d, kCheckboxShow, value, Then::Redraw); }
bool CBLineIn::GreyControl() const { return d->greyControl; }
void CBLineIn::SetGreyControl(bool value) { Set(*d, kGreyControl, value, Then::Redraw); }
// Run-time only: no row.
bool CBLineIn::MultiStringGrey() const { return d->multiStringGrey; }
void CBLineIn::SetMultiStringGrey(bool value) {
  // Stored directly and notified under its own name, because it has no row.
  d->multiStringGrey = value;
  RedrawControl();
  d->Notify("MultiStringGrey");
}

// Reports whether img is currently shown, not a stored value.
bool CBLineIn::ShowImage() const { return !d->img->isHidden(); }
void CBLineIn::SetShowImage(bool value) { Set(*d, kShowImage, value, Then::Redraw); }

QPixmap CBLineIn::LinePicture() const { return d->img->pixmap(); }
void CBLineIn::SetLinePicture(const QPixmap& picture) {
  Set(*d, kLinePicture, picture, Then::Redraw);
}

QString CBLineIn::Caption() const { return d->caption; }
// Trailing spaces are cut before storing: "Name  " is kept as "Name".
void CBLineIn::SetCaption(const QString& value) { Set(*d, kCaption, RightTrimmed(value)); }

QFont CBLineIn::LabelFont() const { return d->lbl->font(); }
void CBLineIn::SetLabelFont(const QFont& value) { Set(*d, kLabelFont, value, Then::Redraw); }

// Reads the colour as it was set on the label, through its stored property.
CBLineIn::OleColor CBLineIn::LabelForeColor() const { return CBLineInPrivate::ForeColorOf(d->lbl); }
void CBLineIn::SetLabelForeColor(OleColor value) { Set(*d, kLabelForeColor, value); }

int CBLineIn::LabelAlignment() const { return d->labelAlignment; }
void CBLineIn::SetLabelAlignment(int value) {
  // The row keeps the alignment as the text it is stored as.
  if (value >= 0 && value <= 2) StoreThrough(*d, kLabelAlignment, QString::number(value));
  // An alignment outside 0 to 2 is ignored, but the change is notified all the same.
  d->Notify(kLabelAlignment.key);
}

QString CBLineIn::LabelToolTip() const { return d->lbl->toolTip(); }
void CBLineIn::SetLabelToolTip(const QString& value) { Set(*d, kLabelToolTip, value); }

CBLineIn::OleColor CBLineIn::BackColor() const { return d->backColor; }
void CBLineIn::SetBackColor(OleColor value) { Set(*d, kBackColor, value); }

CBLineIn::OleColor CBLineIn::ForeColor() const { return d->foreColor; }
void CBLineIn::SetForeColor(OleColor value) { Set(*d, kForeColor, value); }

bool CBLineIn::Value() {
  // The getter is not const: reading a partially checked box makes it Checked for good, with the
  // third state switched off, and so returns true.
  switch (d->chk->checkState()) {
    case Qt::Unchecked: return false;
    case Qt::Checked: return true;
    default:
      d->chk->setCheckState(Qt::Checked);
      d->chk->setTristate(false);
      return true;
  }
}
// Its row loads through this set.
void CBLineIn::SetValue(bool value) {
  d->chk->setCheckState(value ? Qt::Checked : Qt::Unchecked);
  // Goes straight to the check box; its stateChanged then emits CheckBoxChanged.
  d->Notify(kValue.key);
}

QFont CBLineIn::Font() const { return d->txt->font(); }
void CBLineIn::SetFont(const QFont& value) {
  StoreThrough(*d, kFont, value);
  // The combo list is sized again after the font changes, as ComboLines does after its own set.
  d->SizeComboList();
  RedrawControl();
  d->Notify(kFont.key);
}

CBLineIn::OleColor CBLineIn::TextForeColor() const { return d->textForeColor; }
void CBLineIn::SetTextForeColor(OleColor value) { Set(*d, kTextForeColor, value); }

CBLineIn::OleColor CBLineIn::TextBackColor() const { return CBLineInPrivate::BackColorOf(d->txt); }
void CBLineIn::SetTextBackColor(OleColor value) { Set(*d, kTextBackColor, value); }

QString CBLineIn::TextToolTip() const { return d->txt->toolTip(); }
void CBLineIn::SetTextToolTip(const QString& value) { Set(*d, kTextToolTip, value); }

// The locked state is read back from txt, which ApplyLocked keeps in step with the other editors.
bool CBLineIn::Locked() const { return d->txt->isReadOnly(); }
void CBLineIn::SetLocked(bool value) { Set(*d, kLocked, value); }

QString CBLineIn::PasswordChar() const { return d->passwordChar; }
void CBLineIn::SetPasswordChar(const QString& value) { Set(*d, kPasswordChar, value); }

int CBLineIn::MaxLength() const {
  // 32767 is the stored form of "no limit", so it reads as 0.
  return d->txt->maxLength() >= 32767 ? 0 : d->txt->maxLength();
}
void CBLineIn::SetMaxLength(int value) {
  // TrimMemo(false) runs only when StoreThrough returns true. Trimming cuts from the end, since
  // the text was not typed.
  if (StoreThrough(*d, kMaxLength, value)) d->TrimMemo(false);
  d->Notify(kMaxLength.key);
}

int CBLineIn::TextBoxStyle() const { return d->textBoxStyle; }
void CBLineIn::SetTextBoxStyle(int value) { Set(*d, kTextBoxStyle, value); }

QString CBLineIn::TextMask() const { return d->textMask; }
void CBLineIn::SetTextMask(const QString& value) { Set(*d, kTextMask, value); }

int CBLineIn::Alignment() const { return d->alignment; }
void CBLineIn::SetAlignment(int value) {
  // As with LabelAlignment, a value outside 0 to 2 is dropped but still notified.
  if (value >= 0 && value <= 2) StoreThrough(*d, kAlignment, value);
  d->Notify(kAlignment.key);
}

bool CBLineIn::UseMnemonic() const { return d->useMnemonic; }
void CBLineIn::SetUseMnemonic(bool value) { Set(*d, kUseMnemonic, value); }

bool CBLineIn::Enabled() const { return d->enabled; }
void CBLineIn::SetEnabled(bool value) {
  StoreThrough(*d, kEnabled, value);
  // The stored state is applied to the children before listeners hear of it.
  d->ApplyEnabled();
  d->Notify(kEnabled.key);
}

bool CBLineIn::Edited() const { return d->edited; }
void CBLineIn::SetEdited(bool value) { d->edited = value; }  // no row, no notification

QString CBLineIn::ButtonCaption() const { return d->cmd->text(); }
void CBLineIn::SetButtonCaption(const QString& value) { Set(*d, kButtonCaption, value); }

CBLineIn::OleColor CBLineIn::ButtonBackColor() const { return CBLineInPrivate::BackColorOf(d->cmd); }
void CBLineIn::SetButtonBackColor(OleColor value) { Set(*d, kButtonBackColor, value); }

QFont CBLineIn::ButtonFont() const { return d->cmd->font(); }
void CBLineIn::SetButtonFont(const QFont& value) { Set(*d, kButtonFont, value); }

QString CBLineIn::ButtonToolTip() const { return d->cmd->toolTip(); }
void CBLineIn::SetButtonToolTip(const QString& value) { Set(*d, kButtonToolTip, value); }

namespace {
// The button shows its picture anew after a set of one of the rows it is made from.
void SetButtonPictureRow(CBLineInPrivate& d, const PropertyRow& row, const PropertyValue& value) {
  // The picture is rebuilt from all its rows after any one of them changes: picture, type or mask
  // colour.
  StoreThrough(d, row, value);
  d.ApplyButtonPicture();
  d.Notify(row.key);
}
}  // namespace

QPixmap CBLineIn::ButtonPicture() const { return d->buttonPicture; }
void CBLineIn::SetButtonPicture(const QPixmap& picture) {
  SetButtonPictureRow(*d, kButtonPicture, picture);
}

int CBLineIn::PictureType() const { return d->pictureType; }
void CBLineIn::SetPictureType(int value) { SetButtonPictureRow(*d, kPictureType, value); }

CBLineIn::OleColor CBLineIn::ButtonMaskColor() const { return d->buttonMaskColor; }
void CBLineIn::SetButtonMaskColor(OleColor value) {
  SetButtonPictureRow(*d, kButtonMaskColor, value);
}

bool CBLineIn::ButtonUseMaskColor() const { return d->buttonUseMaskColor; }
void CBLineIn::SetButtonUseMaskColor(bool value) {
  // The mask switch redraws the control instead of rebuilding the picture.
  Set(*d, kButtonUseMaskColor, value, Then::Redraw);
}

int CBLineIn::CommandStyle() const { return static_cast<int>(d->commandStyle); }
void CBLineIn::SetCommandStyle(int value) { Set(*d, kCommandStyle, value); }

bool CBLineIn::ButtonClickOnEnter() const { return d->buttonClickOnEnter; }
void CBLineIn::SetButtonClickOnEnter(bool value) { Set(*d, kButtonClickOnEnter, value); }

QString CBLineIn::DlgFileType() const { return d->dlgFileType; }
void CBLineIn::SetDlgFileType(const QString& v) { Set(*d, kDlgFileType, v); }
QString CBLineIn::DlgFileExtension() const { return d->dlgFileExtension; }
void CBLineIn::SetDlgFileExtension(const QString& v) { Set(*d, kDlgFileExtension, v); }
QString CBLineIn::DlgOpenCaption() const { return d->dlgOpenCaption; }
void CBLineIn::SetDlgOpenCaption(const QString& v) { Set(*d, kDlgOpenCaption, v); }
QString CBLineIn::DlgSaveCaption() const { return d->dlgSaveCaption; }
void CBLineIn::SetDlgSaveCaption(const QString& v) { Set(*d, kDlgSaveCaption, v); }
QString CBLineIn::DlgPathCaption() const { return d->dlgPathCaption; }
void CBLineIn::SetDlgPathCaption(const QString& v) { Set(*d, kDlgPathCaption, v); }
QString CBLineIn::DefaultFilename() const { return d->defaultFilename; }
void CBLineIn::SetDefaultFilename(const QString& v) { Set(*d, kDefaultFilename, v); }

int CBLineIn::DlgFolderStyle() const { return d->dlgFolderStyle; }
void CBLineIn::SetDlgFolderStyle(int value) { Set(*d, kDlgFolderStyle, value); }

bool CBLineIn::DlgFolderNamesAsis() const { return d->dlgFolderNamesAsis; }
void CBLineIn::SetDlgFolderNamesAsis(bool v) { Set(*d, kDlgFolderNamesAsis, v); }
bool CBLineIn::AutoAmbientChanges() const { return d->autoAmbientChanges; }
void CBLineIn::SetAutoAmbientChanges(bool v) { Set(*d, kAutoAmbientChanges, v); }
bool CBLineIn::AppendOleDDFiles() const { return d->appendOleDDFiles; }
void CBLineIn::SetAppendOleDDFiles(bool v) { Set(*d, kAppendOleDDFiles, v); }
bool CBLineIn::AllowDDMultiFiles() const { return d->allowDDMultiFiles; }
void CBLineIn::SetAllowDDMultiFiles(bool v) { Set(*d, kAllowDDMultiFiles, v); }

int CBLineIn::CTLUseLng() const { return d->ctlUseLng; }
void CBLineIn::SetCTLUseLng(int value) { Set(*d, kCTLUseLng, value); }

// Values kept for the host, run-time only: no row.
QVariant CBLineIn::TagUser() const { return d->tagUser; }
void CBLineIn::SetTagUser(const QVariant& v) {
  // The tags are stored as given and notified under their literal names, since no row carries a
  // key for them.
  d->tagUser = v;
  d->Notify("TagUser");
}
QVariant CBLineIn::TagUser2() const { return d->tagUser2; }
void CBLineIn::SetTagUser2(const QVariant& v) {
  d->tagUser2 = v;
  d->Notify("TagUser2");
}
QVariant CBLineIn::TagExtra() const { return d->tagExtra; }
void CBLineIn::SetTagExtra(const QVariant& v) {
  d->tagExtra = v;
  d->Notify("TagExtra");
}
int CBLineIn::TagPos() const { return d->tagPos; }
void CBLineIn::SetTagPos(int v) {
  d->tagPos = v;
  d->Notify("TagPos");
}
int CBLineIn::TagKenn() const { return d->tagKenn; }
void CBLineIn::SetTagKenn(int v) {
  d->tagKenn = v;
  d->Notify("TagKenn");
}
