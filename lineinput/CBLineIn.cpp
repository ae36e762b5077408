// CBLineIn: children, new instance, loading and saving, ambient values, plain properties.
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
#include "lineinput/LineInputParts.h"
#include "lineinput/OleColor.h"
#include "platform/core/Hooks.h"

namespace {

const char* const kDescription = "Eingabezeile für Konfigurationen und Suche !";

// The general number format of a twips value: no decimals when it is whole.
std::string GeneralNumber(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

}  // namespace

Qt::Alignment AlignmentFlags(int a) {
  return (a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
}

QString RightTrimmed(const QString& s) {
  qsizetype n = s.size();
  while (n > 0 && s[n - 1] == u' ') --n;
  return s.left(n);
}

// --- Private: children ----------------------------------------------------------------------------

CBLineInPrivate::CBLineInPrivate(CBLineIn* owner) : q(owner) {}

void CBLineInPrivate::CreateChildren() {
  lbl = new QLabel(q);
  lbl->setObjectName(QStringLiteral("lbl"));
  lbl->setTextFormat(Qt::PlainText);

  chk = new QCheckBox(q);
  chk->setObjectName(QStringLiteral("chk"));
  chk->hide();

  txt = new QLineEdit(q);
  txt->setObjectName(QStringLiteral("txt"));
  txt->hide();

  cmb0 = new QComboBox(q);
  cmb0->setObjectName(QStringLiteral("cmb0"));
  cmb0->setEditable(true);
  cmb0->setInsertPolicy(QComboBox::NoInsert);  // Enter never adds an item by itself
  cmb0->setCompleter(nullptr);                 // nor completes the typed text
  cmb0->hide();

  cmb2 = new QComboBox(q);
  cmb2->setObjectName(QStringLiteral("cmb2"));
  cmb2->hide();
  // The open list shows ComboLines items in every style (some show a menu otherwise).
  for (QComboBox* c : {cmb0, cmb2}) c->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));

  mem = new QPlainTextEdit(q);
  mem->setObjectName(QStringLiteral("mem"));
  mem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mem->setTabChangesFocus(true);
  mem->hide();

  anz = new QLabel(q);
  anz->setObjectName(QStringLiteral("anz"));
  anz->setTextFormat(Qt::PlainText);
  anz->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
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
    w->installEventFilter(q);
  }
  for (QWidget* w : {static_cast<QWidget*>(txt), static_cast<QWidget*>(txi), mem->viewport(),
                     static_cast<QWidget*>(anz)}) {
    w->setMouseTracking(true);  // MouseMove without a pressed button, too
  }

  QObject::connect(txt, &QLineEdit::textChanged, q, [this] { EditorTextChanged(txt); });
  QObject::connect(txi, &QLineEdit::textChanged, q, [this] { EditorTextChanged(txi); });
  QObject::connect(mem, &QPlainTextEdit::textChanged, q, [this] { EditorTextChanged(mem); });
  QObject::connect(cmb0->lineEdit(), &QLineEdit::textEdited, q, [this] { ComboTextChanged(); });
  QObject::connect(cmb0, &QComboBox::activated, q, [this] { ComboItemActivated(); });
  QObject::connect(cmb2, &QComboBox::activated, q, [this] { ComboItemActivated(); });
  QObject::connect(chk, &QCheckBox::stateChanged, q, [this] {
    bool value = q->Value();
    emit q->CheckBoxChanged(value);
  });
  QObject::connect(cmd, &QPushButton::clicked, q, [this] { OnButtonClicked(); });
}

// --- Private: children's values --------------------------------------------------------------------

namespace {
const char* const kBackProperty = "lineInputBackColor";
const char* const kForeProperty = "lineInputForeColor";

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
  w->setProperty(kBackProperty, QVariant::fromValue<uint>(back));
  if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) {
    SetRoleColor(w, QPalette::Base, c, true);
  } else if (qobject_cast<QComboBox*>(w)) {
    SetRoleColor(w, QPalette::Base, c, true);
    SetRoleColor(w, QPalette::Button, c, true);
  } else if (qobject_cast<QPushButton*>(w)) {
    SetRoleColor(w, QPalette::Button, c, true);
  } else if (w == lbl) {
    SetRoleColor(w, QPalette::Window, c, true);  // kept, not painted: the caption is transparent
  } else if (w == shp) {
    // A shape has no background of its own.
  } else {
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
    SetRoleColor(w, QPalette::Text, c, false);
  } else if (qobject_cast<QComboBox*>(w)) {
    SetRoleColor(w, QPalette::Text, c, false);
    SetRoleColor(w, QPalette::ButtonText, c, false);
  } else if (w == shp) {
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
  return w ? w->property(kBackProperty).toUInt() : 0;
}

CBLineIn::OleColor CBLineInPrivate::ForeColorOf(const QWidget* w) {
  return w ? w->property(kForeProperty).toUInt() : 0;
}

void CBLineInPrivate::SetAnzCaption(const QString& text) {
  anzCaption = text;
  // Without mnemonics an "&" is shown as it is; with them it marks the next character.
  if (useMnemonic) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
      if (text[i] == u'&' && i + 1 < text.size()) ++i;
      shown += text[i];
    }
    anz->setText(shown);
  } else {
    anz->setText(text);
  }
}

void CBLineInPrivate::SetLabelCaption(const QString& text) {
  caption = RightTrimmed(text);
  lbl->setText(caption);
  chk->setText(caption);
}

void CBLineInPrivate::SetPasswordCharOf(QLineEdit* e, const QString& ch) {
  if (ch.isEmpty()) {
    e->setEchoMode(QLineEdit::Normal);
    e->setStyleSheet(QString());
    return;
  }
  e->setEchoMode(QLineEdit::Password);
  e->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: %1; }")
                       .arg(static_cast<uint>(ch.toUcs4().value(0))));
}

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
  txt->setMaxLength(maxLength > 0 ? maxLength : 32767);
  txi->setMaxLength(maxLength > 0 ? maxLength : 32767);
}

void CBLineInPrivate::SetEditorText(QLineEdit* e, const QString& text) {
  if (e->text() != text) e->setText(text);
}

void CBLineInPrivate::SetMemoText(const QString& text) {
  if (mem->toPlainText() == text) return;
  memFromCode = true;
  mem->setPlainText(text);
  memFromCode = false;
}

void CBLineInPrivate::SetTextOfEditors(const QString& text) {
  SetEditorText(txi, text);
  SetEditorText(txt, text);
  SetMemoText(text);
  SetAnzCaption(text);
}

void CBLineInPrivate::TrimMemo(bool typed) {
  // The multi-line box keeps MaxLength too: what goes beyond is dropped where it was typed,
  // or at the end of a text set from code.
  if (maxLength <= 0 || memTrimming) return;
  int over = mem->document()->characterCount() - 1 - maxLength;
  if (over <= 0) return;
  memTrimming = true;
  QTextCursor cursor = mem->textCursor();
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
  if (!multiStringGrey) return;
  multiStringGrey = false;
  // The text becomes readable at once.
  if (QWidget* editor = StyleEditor()) q->SwitchMSGColors(editor, 0);
}

// --- Private: ambient values ------------------------------------------------------------------------

QFont CBLineInPrivate::AmbientFont() const {
  QWidget* host = q->parentWidget();
  return host ? host->font() : QGuiApplication::font();
}

CBLineIn::OleColor CBLineInPrivate::AmbientBackColor() const {
  QWidget* host = q->parentWidget();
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
  if (watchedParent == q->parentWidget()) return;
  if (watchedParent) watchedParent->removeEventFilter(q);
  watchedParent = q->parentWidget();
  if (watchedParent) watchedParent->installEventFilter(q);
  seenAmbientBack = AmbientBackColor();
  seenAmbientFore = AmbientForeColor();
}

// --- Construction ----------------------------------------------------------------------------------

CBLineIn::CBLineIn(QWidget* parent) : QWidget(parent), d(std::make_unique<CBLineInPrivate>(this)) {
  d->CreateChildren();
  d->WatchParent();
  InitProperties();
}

CBLineIn::~CBLineIn() {
  TerminateControl();
  if (d->watchedParent) d->watchedParent->removeEventFilter(this);
}

void CBLineIn::AmbientChanged(const QString& propertyName) {
  if (!d->autoAmbientChanges) return;
  if (propertyName == u"BackColor") {
    SetBackColor(d->AmbientBackColor());
  } else if (propertyName == u"ForeColor") {
    SetForeColor(d->AmbientForeColor());
  } else if (propertyName == u"Font") {
    QFont font = d->AmbientFont();
    SetFont(font);
    SetButtonFont(font);
    SetLabelFont(font);
  }
}

void CBLineIn::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ParentChange) d->WatchParent();
  QWidget::changeEvent(event);
}

void CBLineIn::AboutBox() {
  std::string text = Std(CTLClassName()) + " - " + kDescription + "\n\n" +
                     GeneralNumber(platform::TwipsPerPixelX()) + " Twips per Pixel X\n" +
                     GeneralNumber(platform::TwipsPerPixelY()) + " Twips per Pixel Y";
  platform::ShowMessage(Std(CTLClassName()), text);
}

// --- Plain properties -----------------------------------------------------------------------------------

namespace {
enum class Then { Nothing, Redraw };

// The set of a value the control keeps: stored when `accepted`, the layout pass where the
// property asks for one, then the container's notification under the property's name.
template <typename T, typename U>
void SetStored(CBLineInPrivate& d, T& field, const U& value, const char* name,
               Then then = Then::Nothing, bool accepted = true) {
  if (accepted) field = value;
  if (then == Then::Redraw) d.q->RedrawControl();
  d.Notify(name);
}
}  // namespace

int CBLineIn::ControlStyle() const { return d->controlStyle; }
void CBLineIn::SetControlStyle(int value) {
  d->controlStyle = value;
  d->ParentInnerControls();
  d->SelectComboControl();
  RedrawControl();
  d->Notify("ControlStyle");
}

int CBLineIn::ComboStyle() const { return d->comboStyle; }
void CBLineIn::SetComboStyle(int value) {
  d->comboStyle = value;
  d->SelectComboControl();
  d->Notify("ComboStyle");
}

int CBLineIn::ComboLines() const { return d->comboLines; }
void CBLineIn::SetComboLines(int value) {
  if (FitsShort(value)) d->comboLines = value;
  d->SizeComboList();
  d->Notify("ComboLines");
}

int CBLineIn::LabelWidth() const { return d->labelWidth; }
void CBLineIn::SetLabelWidth(int value) {
  SetStored(*d, d->labelWidth, value, "LabelWidth", Then::Redraw, FitsShort(value));
}
int CBLineIn::FixedBlockWidth() const { return d->fixedBlockWidth; }
void CBLineIn::SetFixedBlockWidth(int value) {
  SetStored(*d, d->fixedBlockWidth, value, "FixedBlockWidth", Then::Redraw, FitsTwips(value));
}
int CBLineIn::ButtonWidth() const { return d->buttonWidth; }
void CBLineIn::SetButtonWidth(int value) {
  if (value == 0) value = d->controlStyle == 4 ? d->txt->height() - 4 : 32;
  SetStored(*d, d->buttonWidth, value, "ButtonWidth", Then::Redraw, FitsShort(value));
}
int CBLineIn::ControlDistance() const { return d->controlDistance; }
void CBLineIn::SetControlDistance(int value) {
  SetStored(*d, d->controlDistance, value, "ControlDistance", Then::Redraw, FitsShort(value));
}
int CBLineIn::TopDistance() const { return d->topDistance; }
void CBLineIn::SetTopDistance(int value) {
  SetStored(*d, d->topDistance, value, "TopDistance", Then::Redraw, FitsShort(value));
}
int CBLineIn::LeftOffset() const { return d->leftOffset; }
void CBLineIn::SetLeftOffset(int value) {
  SetStored(*d, d->leftOffset, value, "LeftOffset", Then::Redraw, FitsShort(value));
}

bool CBLineIn::ButtonShow() const { return d->buttonShow; }
void CBLineIn::SetButtonShow(bool value) { SetStored(*d, d->buttonShow, value, "ButtonShow", Then::Redraw); }
bool CBLineIn::CheckboxShow() const { return d->checkboxShow; }
void CBLineIn::SetCheckboxShow(bool value) {
  SetStored(*d, d->checkboxShow, value, "CheckboxShow", Then::Redraw);
}
bool CBLineIn::GreyControl() const { return d->greyControl; }
void CBLineIn::SetGreyControl(bool value) {
  SetStored(*d, d->greyControl, value, "GreyControl", Then::Redraw);
}
bool CBLineIn::MultiStringGrey() const { return d->multiStringGrey; }
void CBLineIn::SetMultiStringGrey(bool value) {
  SetStored(*d, d->multiStringGrey, value, "MultiStringGrey", Then::Redraw);
}

bool CBLineIn::ShowImage() const { return !d->img->isHidden(); }
void CBLineIn::SetShowImage(bool value) {
  d->img->setVisible(value);
  RedrawControl();
  d->Notify("ShowImage");
}

QPixmap CBLineIn::LinePicture() const { return d->img->pixmap(); }
void CBLineIn::SetLinePicture(const QPixmap& picture) {
  d->img->setPixmap(picture);
  d->img->adjustSize();
  RedrawControl();
  d->Notify("LinePicture");
}

QString CBLineIn::Caption() const { return d->caption; }
void CBLineIn::SetCaption(const QString& value) {
  d->SetLabelCaption(value);
  d->Notify("Caption");
}

QFont CBLineIn::LabelFont() const { return d->lbl->font(); }
void CBLineIn::SetLabelFont(const QFont& value) {
  d->lbl->setFont(value);
  d->chk->setFont(value);
  RedrawControl();
  d->Notify("LabelFont");
}

CBLineIn::OleColor CBLineIn::LabelForeColor() const { return CBLineInPrivate::ForeColorOf(d->lbl); }
void CBLineIn::SetLabelForeColor(OleColor value) {
  d->SetForeColorOf(d->lbl, value);
  d->SetForeColorOf(d->chk, value);
  d->Notify("LabelForeColor");
}

int CBLineIn::LabelAlignment() const { return d->labelAlignment; }
void CBLineIn::SetLabelAlignment(int value) {
  if (value >= 0 && value <= 2) {
    d->labelAlignment = value;
    d->lbl->setAlignment(AlignmentFlags(value));
  }
  d->Notify("LabelAlignment");
}

QString CBLineIn::LabelToolTip() const { return d->lbl->toolTip(); }
void CBLineIn::SetLabelToolTip(const QString& value) {
  d->lbl->setToolTip(value);
  d->chk->setToolTip(value);
  d->Notify("LabelToolTip");
}

CBLineIn::OleColor CBLineIn::BackColor() const { return d->backColor; }
void CBLineIn::SetBackColor(OleColor value) {
  d->backColor = value;
  d->SetBackColorOf(this, value);
  d->SetBackColorOf(d->chk, value);
  d->SetBackColorOf(d->lbl, value);
  d->Notify("BackColor");
}

CBLineIn::OleColor CBLineIn::ForeColor() const { return d->foreColor; }
void CBLineIn::SetForeColor(OleColor value) {
  d->foreColor = value;
  d->SetForeColorOf(this, value);
  d->Notify("ForeColor");
}

bool CBLineIn::Value() {
  switch (d->chk->checkState()) {
    case Qt::Unchecked: return false;
    case Qt::Checked: return true;
    default:
      d->chk->setCheckState(Qt::Checked);
      d->chk->setTristate(false);
      return true;
  }
}
void CBLineIn::SetValue(bool value) {
  d->chk->setCheckState(value ? Qt::Checked : Qt::Unchecked);
  d->Notify("Value");
}

QFont CBLineIn::Font() const { return d->txt->font(); }
void CBLineIn::SetFont(const QFont& value) {
  d->SetTextFont(value);
  d->SizeComboList();
  RedrawControl();
  d->Notify("Font");
}

CBLineIn::OleColor CBLineIn::TextForeColor() const { return d->textForeColor; }
void CBLineIn::SetTextForeColor(OleColor value) {
  d->textForeColor = value;
  for (QWidget* w : d->TextEditors()) d->SetForeColorOf(w, value);
  d->Notify("TextForeColor");
}

CBLineIn::OleColor CBLineIn::TextBackColor() const { return CBLineInPrivate::BackColorOf(d->txt); }
void CBLineIn::SetTextBackColor(OleColor value) {
  d->textBackColor = value;
  for (QWidget* w : d->TextEditors()) d->SetBackColorOf(w, value);
  d->SetBackColorOf(d->con, value);
  d->Notify("TextBackColor");
}

QString CBLineIn::TextToolTip() const { return d->txt->toolTip(); }
void CBLineIn::SetTextToolTip(const QString& value) {
  for (QWidget* w : d->TextEditors()) w->setToolTip(value);
  d->Notify("TextToolTip");
}

bool CBLineIn::Locked() const { return d->txt->isReadOnly(); }
void CBLineIn::SetLocked(bool value) {
  d->locked = value;
  d->ApplyLocked();
  d->Notify("Locked");
}

QString CBLineIn::PasswordChar() const { return d->passwordChar; }
void CBLineIn::SetPasswordChar(const QString& value) {
  d->passwordChar = value.left(1);
  d->ApplyPasswordChar();
  d->Notify("PasswordChar");
}

int CBLineIn::MaxLength() const {
  return d->txt->maxLength() >= 32767 ? 0 : d->txt->maxLength();
}
void CBLineIn::SetMaxLength(int value) {
  if (value >= 0 && value <= 32767) {
    d->maxLength = value;
    d->ApplyMaxLength();
    d->TrimMemo(false);
  }
  d->Notify("MaxLength");
}

int CBLineIn::TextBoxStyle() const { return d->textBoxStyle; }
void CBLineIn::SetTextBoxStyle(int value) { SetStored(*d, d->textBoxStyle, value, "TextBoxStyle"); }

QString CBLineIn::TextMask() const { return d->textMask; }
void CBLineIn::SetTextMask(const QString& value) {
  d->textMask = value.isEmpty() ? QStringLiteral("*") : value;
  d->Notify("TextMask");
}

int CBLineIn::Alignment() const { return d->alignment; }
void CBLineIn::SetAlignment(int value) {
  if (value >= 0 && value <= 2) {
    d->alignment = value;
    d->anz->setAlignment(AlignmentFlags(value));
  }
  d->Notify("Alignment");
}

bool CBLineIn::UseMnemonic() const { return d->useMnemonic; }
void CBLineIn::SetUseMnemonic(bool value) {
  d->useMnemonic = value;
  d->SetAnzCaption(d->anzCaption);
  d->Notify("UseMnemonic");
}

bool CBLineIn::Enabled() const { return d->enabled; }
void CBLineIn::SetEnabled(bool value) {
  d->enabled = value;
  d->ApplyEnabled();
  d->Notify("Enabled");
}

bool CBLineIn::Edited() const { return d->edited; }
void CBLineIn::SetEdited(bool value) { d->edited = value; }  // no notification

QString CBLineIn::ButtonCaption() const { return d->cmd->text(); }
void CBLineIn::SetButtonCaption(const QString& value) {
  d->cmd->setText(value);
  d->Notify("ButtonCaption");
}

CBLineIn::OleColor CBLineIn::ButtonBackColor() const { return CBLineInPrivate::BackColorOf(d->cmd); }
void CBLineIn::SetButtonBackColor(OleColor value) {
  d->SetBackColorOf(d->cmd, value);
  d->Notify("ButtonBackColor");
}

QFont CBLineIn::ButtonFont() const { return d->cmd->font(); }
void CBLineIn::SetButtonFont(const QFont& value) {
  d->cmd->setFont(value);
  d->Notify("ButtonFont");
}

QString CBLineIn::ButtonToolTip() const { return d->cmd->toolTip(); }
void CBLineIn::SetButtonToolTip(const QString& value) {
  d->cmd->setToolTip(value);
  d->Notify("ButtonToolTip");
}

QPixmap CBLineIn::ButtonPicture() const { return d->buttonPicture; }
void CBLineIn::SetButtonPicture(const QPixmap& picture) {
  d->buttonPicture = picture;
  d->ApplyButtonPicture();
  d->Notify("ButtonPicture");
}

int CBLineIn::PictureType() const { return d->pictureType; }
void CBLineIn::SetPictureType(int value) {
  d->pictureType = value;
  d->ApplyButtonPicture();
  d->Notify("PictureType");
}

CBLineIn::OleColor CBLineIn::ButtonMaskColor() const { return d->buttonMaskColor; }
void CBLineIn::SetButtonMaskColor(OleColor value) {
  d->buttonMaskColor = value;
  d->ApplyButtonPicture();  // the button shows its picture with the new mask
  d->Notify("ButtonMaskColor");
}

bool CBLineIn::ButtonUseMaskColor() const { return d->buttonUseMaskColor; }
void CBLineIn::SetButtonUseMaskColor(bool value) {
  SetStored(*d, d->buttonUseMaskColor, value, "ButtonUseMaskColor", Then::Redraw);
}

int CBLineIn::CommandStyle() const { return d->commandStyle; }
void CBLineIn::SetCommandStyle(int value) { SetStored(*d, d->commandStyle, value, "CommandStyle"); }

bool CBLineIn::ButtonClickOnEnter() const { return d->buttonClickOnEnter; }
void CBLineIn::SetButtonClickOnEnter(bool value) { SetStored(*d, d->buttonClickOnEnter, value, "ButtonClickOnEnter"); }

QString CBLineIn::DlgFileType() const { return d->dlgFileType; }
void CBLineIn::SetDlgFileType(const QString& v) { SetStored(*d, d->dlgFileType, v, "DlgFileType"); }
QString CBLineIn::DlgFileExtension() const { return d->dlgFileExtension; }
void CBLineIn::SetDlgFileExtension(const QString& v) {
  SetStored(*d, d->dlgFileExtension, v, "DlgFileExtension");
}
QString CBLineIn::DlgOpenCaption() const { return d->dlgOpenCaption; }
void CBLineIn::SetDlgOpenCaption(const QString& v) {
  SetStored(*d, d->dlgOpenCaption, v, "DlgOpenCaption");
}
QString CBLineIn::DlgSaveCaption() const { return d->dlgSaveCaption; }
void CBLineIn::SetDlgSaveCaption(const QString& v) {
  SetStored(*d, d->dlgSaveCaption, v, "DlgSaveCaption");
}
QString CBLineIn::DlgPathCaption() const { return d->dlgPathCaption; }
void CBLineIn::SetDlgPathCaption(const QString& v) {
  SetStored(*d, d->dlgPathCaption, v, "DlgPathCaption");
}
QString CBLineIn::DefaultFilename() const { return d->defaultFilename; }
void CBLineIn::SetDefaultFilename(const QString& v) {
  SetStored(*d, d->defaultFilename, v, "DefaultFilename");
}

int CBLineIn::DlgFolderStyle() const { return d->dlgFolderStyle; }
void CBLineIn::SetDlgFolderStyle(int value) { SetStored(*d, d->dlgFolderStyle, value, "DlgFolderStyle"); }

bool CBLineIn::DlgFolderNamesAsis() const { return d->dlgFolderNamesAsis; }
void CBLineIn::SetDlgFolderNamesAsis(bool v) {
  SetStored(*d, d->dlgFolderNamesAsis, v, "DlgFolderNamesAsis");
}
bool CBLineIn::AutoAmbientChanges() const { return d->autoAmbientChanges; }
void CBLineIn::SetAutoAmbientChanges(bool v) {
  SetStored(*d, d->autoAmbientChanges, v, "AutoAmbientChanges");
}
bool CBLineIn::AppendOleDDFiles() const { return d->appendOleDDFiles; }
void CBLineIn::SetAppendOleDDFiles(bool v) {
  SetStored(*d, d->appendOleDDFiles, v, "AppendOleDDFiles");
}
bool CBLineIn::AllowDDMultiFiles() const { return d->allowDDMultiFiles; }
void CBLineIn::SetAllowDDMultiFiles(bool v) {
  SetStored(*d, d->allowDDMultiFiles, v, "AllowDDMultiFiles");
}

int CBLineIn::CTLUseLng() const { return d->ctlUseLng; }
void CBLineIn::SetCTLUseLng(int value) { SetStored(*d, d->ctlUseLng, value, "CTLUseLng"); }

QVariant CBLineIn::TagUser() const { return d->tagUser; }
void CBLineIn::SetTagUser(const QVariant& v) { SetStored(*d, d->tagUser, v, "TagUser"); }
QVariant CBLineIn::TagUser2() const { return d->tagUser2; }
void CBLineIn::SetTagUser2(const QVariant& v) { SetStored(*d, d->tagUser2, v, "TagUser2"); }
QVariant CBLineIn::TagExtra() const { return d->tagExtra; }
void CBLineIn::SetTagExtra(const QVariant& v) { SetStored(*d, d->tagExtra, v, "TagExtra"); }
int CBLineIn::TagPos() const { return d->tagPos; }
void CBLineIn::SetTagPos(int v) { SetStored(*d, d->tagPos, v, "TagPos"); }
int CBLineIn::TagKenn() const { return d->tagKenn; }
void CBLineIn::SetTagKenn(int v) { SetStored(*d, d->tagKenn, v, "TagKenn"); }
