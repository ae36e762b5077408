// CBLineIn: children, new instance, loading and saving, ambient values, plain properties.
#include "lineinput/CBLineIn.h"

#include <QBuffer>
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
#include "platform/core/PropertyStore.h"
#include "support/LeadingNumber.h"

namespace {

const char* const kDescription = "Eingabezeile für Konfigurationen und Suche !";
const QString kDefaultCaption = QStringLiteral("Label : ");
const QString kDefaultFileType = QStringLiteral("Textdatei");
const QString kDefaultExtension = QStringLiteral("txt");
const QString kDefaultOpenCaption = QStringLiteral("Datei öffnen : ");
const QString kDefaultSaveCaption = QStringLiteral("Datei speichern : ");
const QString kDefaultPathCaption = QStringLiteral("Wählen Sie ein Verzeichnis : ");
constexpr CBLineIn::OleColor kLightGrey = 0xC0C0C0;  // RGB 192, 192, 192

// Pixel measures and counts are 16-bit values; a stored value outside that range is refused.
bool FitsShort(long long v) { return v >= -32768 && v <= 32767; }
// FixedBlockWidth is in twips and may be larger, within limits that keep the layout exact.
bool FitsTwips(long long v) { return v >= -(1LL << 24) && v <= (1LL << 24); }

// Text forms in the property store: fonts as QFont::toString, pictures as base64 PNG.
QString PictureText(const QPixmap& picture) {
  if (picture.isNull()) return QString();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  return QString::fromLatin1(bytes.toBase64());
}

QPixmap PictureFromText(const QString& text) {
  QPixmap picture;
  if (!text.isEmpty()) {
    QByteArray bytes = QByteArray::fromBase64(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes.isEmpty() && !picture.loadFromData(bytes, "PNG")) picture = QPixmap();
  }
  return picture;
}

// Alignment values 0 left, 1 right, 2 centred.
Qt::Alignment AlignmentFlags(int a) {
  return (a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
}

// The general number format of a twips value: no decimals when it is whole.
std::string GeneralNumber(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

}  // namespace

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
  QObject::connect(cmb0->lineEdit(), &QLineEdit::textEdited, q, [this] {
    if (controlStyle != 1) return;
    ClearMultiStringGrey();
    emit q->Change();
  });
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

// --- Construction, new instance, loading, saving -----------------------------------------------------

CBLineIn::CBLineIn(QWidget* parent) : QWidget(parent), d(std::make_unique<CBLineInPrivate>(this)) {
  d->CreateChildren();
  d->WatchParent();
  InitProperties();
}

CBLineIn::~CBLineIn() {
  TerminateControl();
  if (d->watchedParent) d->watchedParent->removeEventFilter(this);
}

void CBLineIn::InitProperties() {
  d->silent = true;
  const QFont font = d->AmbientFont();
  const OleColor back = d->AmbientBackColor(), fore = d->AmbientForeColor();
  const OleColor window = SystemColor(5);

  // Run-time values start empty in every life of the control.
  d->edited = false;
  d->multiStringGrey = false;
  d->tagUser = d->tagUser2 = d->tagExtra = QVariant();
  d->tagPos = d->tagKenn = 0;
  d->itemTags.clear();

  d->combo = d->cmb0;

  d->buttonWidth = static_cast<int>(RoundHalfEven(384.0 / platform::TwipsPerPixelX()));
  d->labelWidth = 125;
  d->fixedBlockWidth = 0;
  d->controlDistance = 4;
  d->topDistance = 2;
  d->dlgFileType = kDefaultFileType;
  d->dlgFileExtension = kDefaultExtension;
  d->dlgOpenCaption = kDefaultOpenCaption;
  d->dlgSaveCaption = kDefaultSaveCaption;
  d->dlgPathCaption = kDefaultPathCaption;
  d->buttonShow = true;
  d->textBoxStyle = 0;
  d->textMask = QStringLiteral("*");
  d->controlStyle = 0;
  d->greyControl = false;
  d->commandStyle = 0;
  d->pictureType = 0;
  d->autoAmbientChanges = true;
  d->defaultFilename.clear();
  d->appendOleDDFiles = false;
  d->allowDDMultiFiles = false;

  for (QWidget* w : {static_cast<QWidget*>(d->lbl), static_cast<QWidget*>(d->chk),
                     static_cast<QWidget*>(d->cmd)})
    w->setToolTip(QString());
  d->caption = kDefaultCaption;
  d->lbl->setText(d->caption);
  d->chk->setText(d->caption);
  d->SetForeColorOf(d->lbl, fore);
  d->SetForeColorOf(d->chk, fore);
  d->lbl->setFont(font);
  d->SetBackColorOf(d->lbl, back);
  d->checkboxShow = false;
  SetValue(true);
  d->SetBackColorOf(d->chk, back);
  d->chk->setFont(font);

  d->textForeColor = fore;
  d->textBackColor = window;
  d->buttonClickOnEnter = false;

  d->useMnemonic = false;
  d->SetTextOfEditors(QString());
  for (QWidget* w : d->TextEditors()) {
    d->SetColors(w, window, fore);
    w->setFont(font);
    w->setToolTip(QString());
  }
  d->SetBackColorOf(d->con, window);
  d->passwordChar.clear();
  d->ApplyPasswordChar();
  d->maxLength = 0;
  d->ApplyMaxLength();
  d->locked = false;
  d->ApplyLocked();
  d->alignment = 0;
  d->anz->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  d->comboLines = 8;
  d->cmd->setText(QString());
  d->SetBackColorOf(d->cmd, back);
  d->cmd->setFont(font);
  d->buttonMaskColor = kLightGrey;
  d->buttonUseMaskColor = true;
  d->backColor = back;
  d->SetBackColorOf(this, back);
  d->foreColor = fore;
  d->SetForeColorOf(this, fore);
  d->enabled = true;
  d->ctlUseLng = 0;
  d->comboStyle = 2;
  d->buttonPicture = QPixmap();
  d->dlgFolderStyle = 1;
  d->dlgFolderNamesAsis = false;
  d->leftOffset = 0;
  d->img->hide();
  d->img->setPixmap(QPixmap());

  d->ParentInnerControls();
  d->SelectComboControl();
  d->SizeComboList();
  d->ApplyEnabled();
  d->silent = false;
}

void CBLineIn::ReadProperties(const platform::PropertyStore& store) {
  d->silent = true;
  const QFont ambientFont = d->AmbientFont();
  const OleColor ambientBack = d->AmbientBackColor(), ambientFore = d->AmbientForeColor();
  const OleColor window = SystemColor(5);

  auto text = [&](const char* key, const QString& def) {
    return Qs(store.ReadText(key, Std(def)));
  };
  auto flag = [&](const char* key, bool def) { return store.ReadBool(key, def); };
  // A number outside the property's range reads as the default.
  auto measure = [&](const char* key, int def) {
    long long v = store.ReadInt(key, def);
    return FitsShort(v) ? static_cast<int>(v) : def;
  };
  auto number = [&](const char* key, int def) {
    long long v = store.ReadInt(key, def);
    return v >= INT32_MIN && v <= INT32_MAX ? static_cast<int>(v) : def;
  };
  auto color = [&](const char* key, OleColor def) {
    long long v = store.ReadInt(key, static_cast<long long>(def));
    return v >= INT32_MIN && v <= UINT32_MAX ? static_cast<OleColor>(static_cast<uint32_t>(v)) : def;
  };
  auto font = [&](const char* key, const QFont& def) {
    if (!store.Has(key)) return def;
    QFont f = def;
    return f.fromString(Qs(store.Get(key))) ? f : def;
  };

  // A stored instance starts a new life: no combo in use, no run-time values.
  d->combo = nullptr;
  d->edited = false;
  d->multiStringGrey = false;
  d->tagUser = d->tagUser2 = d->tagExtra = QVariant();
  d->tagPos = d->tagKenn = 0;
  d->itemTags.clear();
  d->newIndex = -1;

  d->controlStyle = number("ControlStyle", 0);
  d->comboStyle = number("ComboStyle", 2);
  d->comboLines = measure("ComboLines", 8);
  d->labelWidth = measure("LabelWidth", 125);
  {
    long long v = store.ReadInt("FixedBlockWidth", 0);
    d->fixedBlockWidth = FitsTwips(v) ? static_cast<int>(v) : 0;
  }
  d->buttonWidth = measure("ButtonWidth", 32);
  d->controlDistance = measure("ControlDistance", 4);
  d->topDistance = measure("TopDistance", 2);
  d->leftOffset = measure("LeftOffset", 0);
  d->buttonShow = flag("ButtonShow", true);
  d->checkboxShow = flag("CheckboxShow", false);
  d->greyControl = flag("GreyControl", false);
  d->img->setVisible(flag("ShowImage", false));
  d->img->setPixmap(PictureFromText(text("LinePicture", QString())));
  d->img->adjustSize();

  // A stored caption is right-trimmed; without one the caption is the default as it stands.
  if (store.Has("Caption")) {
    d->SetLabelCaption(text("Caption", kDefaultCaption));
  } else {
    d->caption = kDefaultCaption;
    d->lbl->setText(d->caption);
    d->chk->setText(d->caption);
  }
  QFont labelFont = font("LabelFont", ambientFont);
  d->lbl->setFont(labelFont);
  d->chk->setFont(labelFont);
  OleColor labelFore = color("LabelForeColor", ambientFore);
  d->SetForeColorOf(d->lbl, labelFore);
  d->SetForeColorOf(d->chk, labelFore);
  {
    // An empty or foreign text leaves the caption's alignment as it is.
    bool ok = false;
    int a = text("LabelAlignment", QString()).trimmed().toInt(&ok);
    if (ok) {
      d->labelAlignment = a;
      d->lbl->setAlignment(AlignmentFlags(a));
    }
  }
  QString labelTip = text("LabelToolTip", QString());
  d->lbl->setToolTip(labelTip);
  d->chk->setToolTip(labelTip);
  d->backColor = color("BackColor", ambientBack);
  for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(d->lbl),
                     static_cast<QWidget*>(d->chk)})
    d->SetBackColorOf(w, d->backColor);
  d->foreColor = color("ForeColor", ambientFore);
  d->SetForeColorOf(this, d->foreColor);
  SetValue(flag("Value", true));

  d->SetTextOfEditors(text("Text", QString()));

  QFont textFont = font("Font", ambientFont);
  QString textTip = text("TextToolTip", QString());
  d->textForeColor = color("TextForeColor", ambientFore);
  d->textBackColor = color("TextBackColor", window);
  for (QWidget* w : d->TextEditors()) {
    w->setFont(textFont);
    w->setToolTip(textTip);
    d->SetColors(w, d->textBackColor, d->textForeColor);
  }
  d->SetBackColorOf(d->con, d->textBackColor);
  d->locked = flag("Locked", false);
  d->ApplyLocked();
  d->passwordChar = text("PasswordChar", QString()).left(1);
  d->ApplyPasswordChar();
  {
    long long v = store.ReadInt("MaxLength", 0);
    d->maxLength = v > 0 && v <= 32767 ? static_cast<int>(v) : 0;
  }
  d->ApplyMaxLength();
  d->textBoxStyle = number("TextBoxStyle", 0);
  d->textMask = text("TextMask", QStringLiteral("*"));
  if (d->textMask.isEmpty()) d->textMask = QStringLiteral("*");
  d->alignment = number("Alignment", 0);
  d->anz->setAlignment(AlignmentFlags(d->alignment));
  d->useMnemonic = flag("UseMnemonic", false);
  d->SetAnzCaption(d->anzCaption);

  d->enabled = flag("Enabled", true);  // applied by ApplyEnabled at the end

  d->cmd->setText(text("ButtonCaption", QString()));
  d->SetBackColorOf(d->cmd, color("ButtonBackColor", ambientBack));
  d->cmd->setFont(font("ButtonFont", ambientFont));
  d->cmd->setToolTip(text("ButtonToolTip", QString()));
  d->buttonPicture = PictureFromText(text("ButtonPicture", QString()));
  d->pictureType = number("PictureType", 0);
  d->buttonMaskColor = color("ButtonMaskColor", kLightGrey);
  d->buttonUseMaskColor = flag("ButtonUseMaskColor", true);
  d->commandStyle = number("CommandStyle", 0);
  d->buttonClickOnEnter = flag("ButtonClickOnEnter", false);
  d->dlgFileType = text("DlgFileType", kDefaultFileType);
  d->dlgFileExtension = text("DlgFileExtension", kDefaultExtension);
  d->dlgOpenCaption = text("DlgOpenCaption", kDefaultOpenCaption);
  d->dlgSaveCaption = text("DlgSaveCaption", kDefaultSaveCaption);
  d->dlgPathCaption = text("DlgPathCaption", kDefaultPathCaption);
  d->dlgFolderStyle = number("DlgFolderStyle", 1);
  d->dlgFolderNamesAsis = flag("DlgFolderNamesAsis", false);
  d->defaultFilename = text("DefaultFilename", QString());
  d->autoAmbientChanges = flag("AutoAmbientChanges", true);
  d->appendOleDDFiles = flag("AppendOleDDFiles", false);
  d->allowDDMultiFiles = flag("AllowDDMultiFiles", false);
  d->ctlUseLng = number("CTLUseLng", 0);

  d->ParentInnerControls();
  d->SelectComboControl();
  d->SizeComboList();
  d->ApplyEnabled();
  d->silent = false;
}

void CBLineIn::WriteProperties(platform::PropertyStore& store) {
  const QFont ambientFont = d->AmbientFont();
  const long long ambientBack = d->AmbientBackColor(), ambientFore = d->AmbientForeColor();
  const long long window = SystemColor(5);

  auto text = [&](const char* key, const QString& value, const QString& def) {
    store.WriteText(key, Std(value), Std(def));
  };
  auto font = [&](const char* key, const QFont& value) {
    store.WriteText(key, Std(value.toString()), Std(ambientFont.toString()));
  };

  store.WriteInt("ControlStyle", d->controlStyle, 0);
  store.WriteInt("ComboStyle", d->comboStyle, 2);
  store.WriteInt("ComboLines", d->comboLines, 8);
  store.WriteInt("LabelWidth", d->labelWidth, 125);
  store.WriteInt("FixedBlockWidth", d->fixedBlockWidth, 0);
  store.WriteInt("ButtonWidth", d->buttonWidth, 32);
  store.WriteInt("ControlDistance", d->controlDistance, 4);
  store.WriteInt("TopDistance", d->topDistance, 2);
  store.WriteInt("LeftOffset", d->leftOffset, 0);
  store.WriteBool("ButtonShow", d->buttonShow, true);
  store.WriteBool("CheckboxShow", d->checkboxShow, false);
  store.WriteBool("GreyControl", d->greyControl, false);
  store.WriteBool("ShowImage", ShowImage(), false);
  text("LinePicture", PictureText(LinePicture()), QString());
  text("Caption", RightTrimmed(Caption()), kDefaultCaption);
  font("LabelFont", d->lbl->font());
  store.WriteInt("LabelForeColor", LabelForeColor(), ambientFore);
  // The default is an empty text, so the number is always written.
  text("LabelAlignment", QString::number(d->labelAlignment), QString());
  text("LabelToolTip", d->lbl->toolTip(), QString());
  store.WriteInt("BackColor", d->backColor, ambientBack);
  store.WriteInt("ForeColor", d->foreColor, ambientFore);
  store.WriteBool("Value", Value(), true);
  text("Text", d->txt->text(), QString());
  font("Font", d->txt->font());
  store.WriteInt("TextForeColor", d->textForeColor, ambientFore);
  store.WriteInt("TextBackColor", d->textBackColor, window);
  text("TextToolTip", d->txt->toolTip(), QString());
  store.WriteBool("Locked", d->txt->isReadOnly(), false);
  text("PasswordChar", d->passwordChar, QString());
  store.WriteInt("MaxLength", MaxLength(), 0);
  store.WriteInt("TextBoxStyle", d->textBoxStyle, 0);
  text("TextMask", d->textMask, QStringLiteral("*"));
  store.WriteInt("Alignment", d->alignment, 0);
  store.WriteBool("UseMnemonic", d->useMnemonic, false);
  store.WriteBool("Enabled", d->enabled, true);
  text("ButtonCaption", d->cmd->text(), QString());
  store.WriteInt("ButtonBackColor", CBLineInPrivate::BackColorOf(d->cmd), ambientBack);
  font("ButtonFont", d->cmd->font());
  text("ButtonToolTip", d->cmd->toolTip(), QString());
  text("ButtonPicture", PictureText(d->buttonPicture), QString());
  store.WriteInt("PictureType", d->pictureType, 0);
  store.WriteInt("ButtonMaskColor", d->buttonMaskColor, kLightGrey);
  store.WriteBool("ButtonUseMaskColor", d->buttonUseMaskColor, true);
  store.WriteInt("CommandStyle", d->commandStyle, 0);
  store.WriteBool("ButtonClickOnEnter", d->buttonClickOnEnter, false);
  text("DlgFileType", d->dlgFileType, kDefaultFileType);
  text("DlgFileExtension", d->dlgFileExtension, kDefaultExtension);
  text("DlgOpenCaption", d->dlgOpenCaption, kDefaultOpenCaption);
  text("DlgSaveCaption", d->dlgSaveCaption, kDefaultSaveCaption);
  text("DlgPathCaption", d->dlgPathCaption, kDefaultPathCaption);
  store.WriteInt("DlgFolderStyle", d->dlgFolderStyle, 1);
  store.WriteBool("DlgFolderNamesAsis", d->dlgFolderNamesAsis, false);
  text("DefaultFilename", d->defaultFilename, QString());
  store.WriteBool("AutoAmbientChanges", d->autoAmbientChanges, true);
  store.WriteBool("AppendOleDDFiles", d->appendOleDDFiles, false);
  store.WriteBool("AllowDDMultiFiles", d->allowDDMultiFiles, false);
  store.WriteInt("CTLUseLng", d->ctlUseLng, 0);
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

namespace {
// A set of a layout measure: stored when it fits, then the layout pass and the notification.
void SetMeasure(CBLineIn* q, int& field, int value, bool fits, const char* name,
                CBLineInPrivate* d) {
  if (fits) field = value;
  q->RedrawControl();
  d->Notify(name);
}
}  // namespace

int CBLineIn::LabelWidth() const { return d->labelWidth; }
void CBLineIn::SetLabelWidth(int value) {
  SetMeasure(this, d->labelWidth, value, FitsShort(value), "LabelWidth", d.get());
}
int CBLineIn::FixedBlockWidth() const { return d->fixedBlockWidth; }
void CBLineIn::SetFixedBlockWidth(int value) {
  SetMeasure(this, d->fixedBlockWidth, value, FitsTwips(value), "FixedBlockWidth", d.get());
}
int CBLineIn::ButtonWidth() const { return d->buttonWidth; }
void CBLineIn::SetButtonWidth(int value) {
  if (value == 0) value = d->controlStyle == 4 ? d->txt->height() - 4 : 32;
  SetMeasure(this, d->buttonWidth, value, FitsShort(value), "ButtonWidth", d.get());
}
int CBLineIn::ControlDistance() const { return d->controlDistance; }
void CBLineIn::SetControlDistance(int value) {
  SetMeasure(this, d->controlDistance, value, FitsShort(value), "ControlDistance", d.get());
}
int CBLineIn::TopDistance() const { return d->topDistance; }
void CBLineIn::SetTopDistance(int value) {
  SetMeasure(this, d->topDistance, value, FitsShort(value), "TopDistance", d.get());
}
int CBLineIn::LeftOffset() const { return d->leftOffset; }
void CBLineIn::SetLeftOffset(int value) {
  SetMeasure(this, d->leftOffset, value, FitsShort(value), "LeftOffset", d.get());
}

namespace {
void SetFlag(CBLineIn* q, bool& field, bool value, const char* name, CBLineInPrivate* d) {
  field = value;
  q->RedrawControl();
  d->Notify(name);
}
}  // namespace

bool CBLineIn::ButtonShow() const { return d->buttonShow; }
void CBLineIn::SetButtonShow(bool value) { SetFlag(this, d->buttonShow, value, "ButtonShow", d.get()); }
bool CBLineIn::CheckboxShow() const { return d->checkboxShow; }
void CBLineIn::SetCheckboxShow(bool value) {
  SetFlag(this, d->checkboxShow, value, "CheckboxShow", d.get());
}
bool CBLineIn::GreyControl() const { return d->greyControl; }
void CBLineIn::SetGreyControl(bool value) {
  SetFlag(this, d->greyControl, value, "GreyControl", d.get());
}
bool CBLineIn::MultiStringGrey() const { return d->multiStringGrey; }
void CBLineIn::SetMultiStringGrey(bool value) {
  SetFlag(this, d->multiStringGrey, value, "MultiStringGrey", d.get());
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
  for (QWidget* w : d->TextEditors()) w->setFont(value);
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
void CBLineIn::SetTextBoxStyle(int value) {
  d->textBoxStyle = value;
  d->Notify("TextBoxStyle");
}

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
  SetFlag(this, d->buttonUseMaskColor, value, "ButtonUseMaskColor", d.get());
}

int CBLineIn::CommandStyle() const { return d->commandStyle; }
void CBLineIn::SetCommandStyle(int value) {
  d->commandStyle = value;
  d->Notify("CommandStyle");
}

bool CBLineIn::ButtonClickOnEnter() const { return d->buttonClickOnEnter; }
void CBLineIn::SetButtonClickOnEnter(bool value) {
  d->buttonClickOnEnter = value;
  d->Notify("ButtonClickOnEnter");
}

namespace {
void SetStoredText(QString& field, const QString& value, const char* name, CBLineInPrivate* d) {
  field = value;
  d->Notify(name);
}
}  // namespace

QString CBLineIn::DlgFileType() const { return d->dlgFileType; }
void CBLineIn::SetDlgFileType(const QString& v) { SetStoredText(d->dlgFileType, v, "DlgFileType", d.get()); }
QString CBLineIn::DlgFileExtension() const { return d->dlgFileExtension; }
void CBLineIn::SetDlgFileExtension(const QString& v) {
  SetStoredText(d->dlgFileExtension, v, "DlgFileExtension", d.get());
}
QString CBLineIn::DlgOpenCaption() const { return d->dlgOpenCaption; }
void CBLineIn::SetDlgOpenCaption(const QString& v) {
  SetStoredText(d->dlgOpenCaption, v, "DlgOpenCaption", d.get());
}
QString CBLineIn::DlgSaveCaption() const { return d->dlgSaveCaption; }
void CBLineIn::SetDlgSaveCaption(const QString& v) {
  SetStoredText(d->dlgSaveCaption, v, "DlgSaveCaption", d.get());
}
QString CBLineIn::DlgPathCaption() const { return d->dlgPathCaption; }
void CBLineIn::SetDlgPathCaption(const QString& v) {
  SetStoredText(d->dlgPathCaption, v, "DlgPathCaption", d.get());
}
QString CBLineIn::DefaultFilename() const { return d->defaultFilename; }
void CBLineIn::SetDefaultFilename(const QString& v) {
  SetStoredText(d->defaultFilename, v, "DefaultFilename", d.get());
}

int CBLineIn::DlgFolderStyle() const { return d->dlgFolderStyle; }
void CBLineIn::SetDlgFolderStyle(int value) {
  d->dlgFolderStyle = value;
  d->Notify("DlgFolderStyle");
}

namespace {
void SetStoredFlag(bool& field, bool value, const char* name, CBLineInPrivate* d) {
  field = value;
  d->Notify(name);
}
}  // namespace

bool CBLineIn::DlgFolderNamesAsis() const { return d->dlgFolderNamesAsis; }
void CBLineIn::SetDlgFolderNamesAsis(bool v) {
  SetStoredFlag(d->dlgFolderNamesAsis, v, "DlgFolderNamesAsis", d.get());
}
bool CBLineIn::AutoAmbientChanges() const { return d->autoAmbientChanges; }
void CBLineIn::SetAutoAmbientChanges(bool v) {
  SetStoredFlag(d->autoAmbientChanges, v, "AutoAmbientChanges", d.get());
}
bool CBLineIn::AppendOleDDFiles() const { return d->appendOleDDFiles; }
void CBLineIn::SetAppendOleDDFiles(bool v) {
  SetStoredFlag(d->appendOleDDFiles, v, "AppendOleDDFiles", d.get());
}
bool CBLineIn::AllowDDMultiFiles() const { return d->allowDDMultiFiles; }
void CBLineIn::SetAllowDDMultiFiles(bool v) {
  SetStoredFlag(d->allowDDMultiFiles, v, "AllowDDMultiFiles", d.get());
}

int CBLineIn::CTLUseLng() const { return d->ctlUseLng; }
void CBLineIn::SetCTLUseLng(int value) {
  d->ctlUseLng = value;
  d->Notify("CTLUseLng");
}

QVariant CBLineIn::TagUser() const { return d->tagUser; }
void CBLineIn::SetTagUser(const QVariant& v) {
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
