// CBLineIn: the stored properties as one table of key, default and accessor. A new instance,
// loading and saving all go through it, so a default is written down once.
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cstdint>
#include <type_traits>
#include <variant>

#include "lineinput/CBLineIn.h"
#include "lineinput/CBLineInPrivate.h"
#include "lineinput/LineInputParts.h"
#include "platform/core/Hooks.h"
#include "platform/core/PropertyStore.h"
#include "support/LeadingNumber.h"

namespace {

using P = CBLineInPrivate;
using OleColor = CBLineIn::OleColor;

// How the store keeps a property, and which stored values it takes (others read as the default).
enum class Kind {
  Number,       // 32-bit integer
  Measure,      // 16-bit pixel measure or count
  Twips,        // a width in twips, within limits that keep the layout exact
  Length,       // 0 to 32767
  Color,        // an RGB value or a system colour
  Flag,
  Text,
  TrimmedText,  // a stored text is right-trimmed; the default stands as it is
  Font,         // QFont::toString
  Picture,      // base64 PNG
};

// Defaults that are the host's font or colour at the moment of use.
enum class Ambient { None, Font, BackColor, ForeColor };

struct Default {
  constexpr Default(int n) : number(n) {}
  constexpr Default(uint32_t n) : number(n) {}
  constexpr Default(bool b) : number(b ? 1 : 0) {}
  constexpr Default(const char16_t* t) : text(t) {}
  constexpr Default(Ambient a) : ambient(a) {}
  long long number = 0;
  const char16_t* text = u"";
  Ambient ambient = Ambient::None;
};

// A value as the table hands it between the store and the control: numbers and colours as
// long long, flags, texts, fonts, pictures.
using Value = std::variant<long long, bool, QString, QFont, QPixmap>;

struct StoredProperty {
  const char* key;
  Kind kind;
  Default def;
  // The value to save, from the first place the property lives in.
  Value (*get)(CBLineIn& q, P& d);
  // Puts a value into every place it lives in, without the steps a set runs after it.
  void (*put)(CBLineIn& q, P& d, const Value& v);
  // A new instance's value where it differs from the default.
  Value (*initial)() = nullptr;
};

// Accessors of a property that lives in a field of the control's own state.
template <auto Member>
struct Field {
  static Value Get(CBLineIn&, P& d) {
    using T = std::remove_cvref_t<decltype(d.*Member)>;
    if constexpr (std::is_same_v<T, bool>) return d.*Member;
    else if constexpr (std::is_integral_v<T>) return static_cast<long long>(d.*Member);
    else return d.*Member;
  }
  static void Put(CBLineIn&, P& d, const Value& v) {
    using T = std::remove_cvref_t<decltype(d.*Member)>;
    if constexpr (std::is_same_v<T, bool>) d.*Member = std::get<bool>(v);
    else if constexpr (std::is_integral_v<T>) d.*Member = static_cast<T>(std::get<long long>(v));
    else d.*Member = std::get<T>(v);
  }
};

OleColor Color(const Value& v) { return static_cast<OleColor>(std::get<long long>(v)); }
bool Flag(const Value& v) { return std::get<bool>(v); }
const QString& Text(const Value& v) { return std::get<QString>(v); }
const QFont& Font(const Value& v) { return std::get<QFont>(v); }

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

// A row for a property that lives in a field of the control's own state.
template <auto Member>
constexpr StoredProperty Stored(const char* key, Kind kind, Default def) {
  return {key, kind, def, Field<Member>::Get, Field<Member>::Put};
}

const StoredProperty kProperties[] = {
    Stored<&P::controlStyle>("ControlStyle", Kind::Number, 0),
    Stored<&P::comboStyle>("ComboStyle", Kind::Number, 2),
    Stored<&P::comboLines>("ComboLines", Kind::Measure, 8),
    Stored<&P::labelWidth>("LabelWidth", Kind::Measure, 125),
    Stored<&P::fixedBlockWidth>("FixedBlockWidth", Kind::Twips, 0),
    // 384 twips for a new instance, 32 pixels for a stored one without the key.
    {"ButtonWidth", Kind::Measure, 32, Field<&P::buttonWidth>::Get, Field<&P::buttonWidth>::Put,
     [] { return Value(static_cast<long long>(RoundHalfEven(384.0 / platform::TwipsPerPixelX()))); }},
    Stored<&P::controlDistance>("ControlDistance", Kind::Measure, 4),
    Stored<&P::topDistance>("TopDistance", Kind::Measure, 2),
    Stored<&P::leftOffset>("LeftOffset", Kind::Measure, 0),
    Stored<&P::buttonShow>("ButtonShow", Kind::Flag, true),
    Stored<&P::checkboxShow>("CheckboxShow", Kind::Flag, false),
    Stored<&P::greyControl>("GreyControl", Kind::Flag, false),
    {"ShowImage", Kind::Flag, false,
     [](CBLineIn& q, P&) { return Value(q.ShowImage()); },
     [](CBLineIn&, P& d, const Value& v) { d.img->setVisible(Flag(v)); }},
    {"LinePicture", Kind::Picture, u"",
     [](CBLineIn& q, P&) { return Value(q.LinePicture()); },
     [](CBLineIn&, P& d, const Value& v) {
       d.img->setPixmap(std::get<QPixmap>(v));
       d.img->adjustSize();
     }},
    {"Caption", Kind::TrimmedText, u"Label : ",
     [](CBLineIn&, P& d) { return Value(RightTrimmed(d.caption)); },
     [](CBLineIn&, P& d, const Value& v) {
       d.caption = Text(v);
       d.lbl->setText(d.caption);
       d.chk->setText(d.caption);
     }},
    {"LabelFont", Kind::Font, Ambient::Font,
     [](CBLineIn&, P& d) { return Value(d.lbl->font()); },
     [](CBLineIn&, P& d, const Value& v) {
       d.lbl->setFont(Font(v));
       d.chk->setFont(Font(v));
     }},
    {"LabelForeColor", Kind::Color, Ambient::ForeColor,
     [](CBLineIn& q, P&) { return Value(static_cast<long long>(q.LabelForeColor())); },
     [](CBLineIn&, P& d, const Value& v) {
       d.SetForeColorOf(d.lbl, Color(v));
       d.SetForeColorOf(d.chk, Color(v));
     }},
    // Stored as a text whose default is empty: it is always written, and an absent or foreign
    // text leaves the caption's alignment as it is.
    {"LabelAlignment", Kind::Text, u"",
     [](CBLineIn&, P& d) { return Value(QString::number(d.labelAlignment)); },
     [](CBLineIn&, P& d, const Value& v) {
       bool ok = false;
       const int a = Text(v).trimmed().toInt(&ok);
       if (!ok) return;
       d.labelAlignment = a;
       d.lbl->setAlignment(AlignmentFlags(a));
     }},
    {"LabelToolTip", Kind::Text, u"",
     [](CBLineIn&, P& d) { return Value(d.lbl->toolTip()); },
     [](CBLineIn&, P& d, const Value& v) {
       d.lbl->setToolTip(Text(v));
       d.chk->setToolTip(Text(v));
     }},
    Stored<&P::backColor>("BackColor", Kind::Color, Ambient::BackColor),
    Stored<&P::foreColor>("ForeColor", Kind::Color, Ambient::ForeColor),
    {"Value", Kind::Flag, true,
     [](CBLineIn& q, P&) { return Value(q.Value()); },
     [](CBLineIn& q, P&, const Value& v) { q.SetValue(Flag(v)); }},
    {"Text", Kind::Text, u"",
     [](CBLineIn&, P& d) { return Value(d.txt->text()); },
     [](CBLineIn&, P& d, const Value& v) { d.SetTextOfEditors(Text(v)); }},
    {"Font", Kind::Font, Ambient::Font,
     [](CBLineIn&, P& d) { return Value(d.txt->font()); },
     [](CBLineIn&, P& d, const Value& v) { d.SetTextFont(Font(v)); }},
    Stored<&P::textForeColor>("TextForeColor", Kind::Color, Ambient::ForeColor),
    Stored<&P::textBackColor>("TextBackColor", Kind::Color, CBLineIn::SystemColor(5)),
    {"TextToolTip", Kind::Text, u"",
     [](CBLineIn&, P& d) { return Value(d.txt->toolTip()); },
     [](CBLineIn&, P& d, const Value& v) {
       for (QWidget* w : d.TextEditors()) w->setToolTip(Text(v));
     }},
    Stored<&P::locked>("Locked", Kind::Flag, false),
    Stored<&P::passwordChar>("PasswordChar", Kind::Text, u""),
    Stored<&P::maxLength>("MaxLength", Kind::Length, 0),
    Stored<&P::textBoxStyle>("TextBoxStyle", Kind::Number, 0),
    Stored<&P::textMask>("TextMask", Kind::Text, u"*"),
    Stored<&P::alignment>("Alignment", Kind::Number, 0),
    Stored<&P::useMnemonic>("UseMnemonic", Kind::Flag, false),
    Stored<&P::enabled>("Enabled", Kind::Flag, true),
    {"ButtonCaption", Kind::Text, u"",
     [](CBLineIn&, P& d) { return Value(d.cmd->text()); },
     [](CBLineIn&, P& d, const Value& v) { d.cmd->setText(Text(v)); }},
    {"ButtonBackColor", Kind::Color, Ambient::BackColor,
     [](CBLineIn& q, P&) { return Value(static_cast<long long>(q.ButtonBackColor())); },
     [](CBLineIn&, P& d, const Value& v) { d.SetBackColorOf(d.cmd, Color(v)); }},
    {"ButtonFont", Kind::Font, Ambient::Font,
     [](CBLineIn&, P& d) { return Value(d.cmd->font()); },
     [](CBLineIn&, P& d, const Value& v) { d.cmd->setFont(Font(v)); }},
    {"ButtonToolTip", Kind::Text, u"",
     [](CBLineIn&, P& d) { return Value(d.cmd->toolTip()); },
     [](CBLineIn&, P& d, const Value& v) { d.cmd->setToolTip(Text(v)); }},
    Stored<&P::buttonPicture>("ButtonPicture", Kind::Picture, u""),
    Stored<&P::pictureType>("PictureType", Kind::Number, 0),
    Stored<&P::buttonMaskColor>("ButtonMaskColor", Kind::Color, 0xC0C0C0u),  // light grey
    Stored<&P::buttonUseMaskColor>("ButtonUseMaskColor", Kind::Flag, true),
    Stored<&P::commandStyle>("CommandStyle", Kind::Number, 0),
    Stored<&P::buttonClickOnEnter>("ButtonClickOnEnter", Kind::Flag, false),
    Stored<&P::dlgFileType>("DlgFileType", Kind::Text, u"Textdatei"),
    Stored<&P::dlgFileExtension>("DlgFileExtension", Kind::Text, u"txt"),
    Stored<&P::dlgOpenCaption>("DlgOpenCaption", Kind::Text, u"Datei öffnen : "),
    Stored<&P::dlgSaveCaption>("DlgSaveCaption", Kind::Text, u"Datei speichern : "),
    Stored<&P::dlgPathCaption>("DlgPathCaption", Kind::Text, u"Wählen Sie ein Verzeichnis : "),
    Stored<&P::dlgFolderStyle>("DlgFolderStyle", Kind::Number, 1),
    Stored<&P::dlgFolderNamesAsis>("DlgFolderNamesAsis", Kind::Flag, false),
    Stored<&P::defaultFilename>("DefaultFilename", Kind::Text, u""),
    Stored<&P::autoAmbientChanges>("AutoAmbientChanges", Kind::Flag, true),
    Stored<&P::appendOleDDFiles>("AppendOleDDFiles", Kind::Flag, false),
    Stored<&P::allowDDMultiFiles>("AllowDDMultiFiles", Kind::Flag, false),
    Stored<&P::ctlUseLng>("CTLUseLng", Kind::Number, 0),
};

// The host's font and colours, taken once per pass over the table.
struct Ambients {
  QFont font;
  OleColor back, fore;
};

Value DefaultValue(const StoredProperty& p, const Ambients& a) {
  switch (p.def.ambient) {
    case Ambient::Font: return a.font;
    case Ambient::BackColor: return static_cast<long long>(a.back);
    case Ambient::ForeColor: return static_cast<long long>(a.fore);
    case Ambient::None: break;
  }
  switch (p.kind) {
    case Kind::Flag: return p.def.number != 0;
    case Kind::Text:
    case Kind::TrimmedText: return QString::fromUtf16(p.def.text);
    case Kind::Font: return a.font;
    case Kind::Picture: return QPixmap();
    default: return p.def.number;
  }
}

bool InRange(Kind kind, long long v) {
  switch (kind) {
    case Kind::Measure: return FitsShort(v);
    case Kind::Twips: return FitsTwips(v);
    case Kind::Length: return v >= 0 && v <= 32767;
    case Kind::Color: return v >= INT32_MIN && v <= UINT32_MAX;
    default: return v >= INT32_MIN && v <= INT32_MAX;
  }
}

Value ReadValue(const platform::PropertyStore& store, const StoredProperty& p, const Value& def) {
  const std::string key = p.key;
  switch (p.kind) {
    case Kind::Flag: return store.ReadBool(key, Flag(def));
    case Kind::Text: return Qs(store.ReadText(key, Std(Text(def))));
    case Kind::TrimmedText: return store.Has(key) ? RightTrimmed(Qs(store.Get(key))) : def;
    case Kind::Font: {
      if (!store.Has(key)) return def;
      QFont f = Font(def);
      return f.fromString(Qs(store.Get(key))) ? Value(f) : def;
    }
    case Kind::Picture: return PictureFromText(Qs(store.ReadText(key, std::string())));
    default: {
      const long long v = store.ReadInt(key, std::get<long long>(def));
      if (!InRange(p.kind, v)) return def;
      // A negative colour is the same 32 bits written as a signed number.
      return p.kind == Kind::Color ? static_cast<long long>(static_cast<uint32_t>(v)) : v;
    }
  }
}

void WriteValue(platform::PropertyStore& store, const StoredProperty& p, const Value& v,
                const Value& def) {
  const std::string key = p.key;
  switch (p.kind) {
    case Kind::Flag: store.WriteBool(key, Flag(v), Flag(def)); break;
    case Kind::Text:
    case Kind::TrimmedText: store.WriteText(key, Std(Text(v)), Std(Text(def))); break;
    case Kind::Font: store.WriteText(key, Std(Font(v).toString()), Std(Font(def).toString())); break;
    case Kind::Picture: store.WriteText(key, Std(PictureText(std::get<QPixmap>(v))), std::string()); break;
    default: store.WriteInt(key, std::get<long long>(v), std::get<long long>(def)); break;
  }
}

Ambients AmbientsOf(const P& d) { return {d.AmbientFont(), d.AmbientBackColor(), d.AmbientForeColor()}; }

}  // namespace

// Every life of the control starts without run-time values.
void CBLineInPrivate::ResetRunTimeValues() {
  edited = false;
  multiStringGrey = false;
  tagUser = tagUser2 = tagExtra = QVariant();
  tagPos = tagKenn = 0;
  itemTags.clear();
  newIndex = -1;
}

// What follows the values in a new instance and after loading.
void CBLineInPrivate::ApplyStoredValues() {
  SetBackColorOf(q, backColor);
  SetForeColorOf(q, foreColor);
  SetBackColorOf(lbl, backColor);
  SetBackColorOf(chk, backColor);
  for (QWidget* w : TextEditors()) SetColors(w, textBackColor, textForeColor);
  SetBackColorOf(con, textBackColor);
  if (textMask.isEmpty()) textMask = QStringLiteral("*");
  passwordChar = passwordChar.left(1);
  ApplyLocked();
  ApplyPasswordChar();
  ApplyMaxLength();
  anz->setAlignment(AlignmentFlags(alignment));
  SetAnzCaption(anzCaption);
  ParentInnerControls();
  SelectComboControl();
  SizeComboList();
  ApplyEnabled();
}

void CBLineIn::InitProperties() {
  d->silent = true;
  const Ambients ambients = AmbientsOf(*d);
  d->ResetRunTimeValues();
  d->combo = d->cmb0;
  for (const StoredProperty& p : kProperties)
    p.put(*this, *d, p.initial ? p.initial() : DefaultValue(p, ambients));
  d->ApplyStoredValues();
  d->silent = false;
}

void CBLineIn::ReadProperties(const platform::PropertyStore& store) {
  d->silent = true;
  const Ambients ambients = AmbientsOf(*d);
  // A stored instance starts a new life: no combo in use until its style asks for one.
  d->ResetRunTimeValues();
  d->combo = nullptr;
  for (const StoredProperty& p : kProperties)
    p.put(*this, *d, ReadValue(store, p, DefaultValue(p, ambients)));
  d->ApplyStoredValues();
  d->silent = false;
}

void CBLineIn::WriteProperties(platform::PropertyStore& store) {
  const Ambients ambients = AmbientsOf(*d);
  for (const StoredProperty& p : kProperties)
    WriteValue(store, p, p.get(*this, *d), DefaultValue(p, ambients));
}
