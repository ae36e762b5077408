// CBLineIn: a new instance, loading and saving, all through the property table
// (CBLineInPropertyTable.h), so a key and its default are written down once; and the rule by
// which a row takes a value from a set.
#include <QBuffer>

#include <cstdint>

#include "lineinput/CBLineIn.h"
#include "lineinput/CBLineInPrivate.h"
#include "lineinput/CBLineInPropertyTable.h"
#include "platform/core/PropertyStore.h"

namespace {

using P = CBLineInPrivate;
using OleColor = CBLineIn::OleColor;
using lineprops::kAllRows;

// Encodes the picture as PNG into memory and returns it as base64 text; a null pixmap gives an
// empty text.
QString PictureText(const QPixmap& picture) {
  if (picture.isNull()) return QString();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  return QString::fromLatin1(bytes.toBase64());
}

// A base64 error gives empty bytes and so a null pixmap; bytes that fail to load as PNG also end
// as a null pixmap.
QPixmap PictureFromText(const QString& text) {
  QPixmap picture;
  if (!text.isEmpty()) {
    QByteArray bytes = QByteArray::fromBase64(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes.isEmpty() && !picture.loadFromData(bytes, "PNG")) picture = QPixmap();
  }
  return picture;
}

// The host's font and colours, taken once per pass over the table.
struct Ambients {
  QFont font;
  OleColor back, fore;
};

// An ambient default wins over the kind, so LabelForeColor defaults to the host's fore colour for
// this pass. Otherwise a flag is true for any nonzero number, a font row takes the host font, a
// picture is null, and the numeric kinds return def.number.
PropertyValue DefaultValue(const PropertyRow& p, const Ambients& a) {
  switch (p.def.ambient) {
    case AmbientDefault::Font: return a.font;
    case AmbientDefault::BackColor: return static_cast<long long>(a.back);
    case AmbientDefault::ForeColor: return static_cast<long long>(a.fore);
    case AmbientDefault::None: break;
  }
  switch (p.kind) {
    case PropertyKind::Flag: return p.def.number != 0;
    case PropertyKind::Text:
    case PropertyKind::TrimmedText: return QString::fromUtf16(p.def.text);
    case PropertyKind::Font: return a.font;
    case PropertyKind::Picture: return QPixmap();
    default: return p.def.number;
  }
}

// A trimmed text is trimmed only when it is stored, so an absent Caption keeps "Label : " with its
// blank; a font text that cannot be parsed gives the default font.
PropertyValue ReadValue(const platform::PropertyStore& store, const PropertyRow& p,
                        const PropertyValue& def) {
  const std::string key = p.key;
  switch (p.kind) {
    case PropertyKind::Flag: return store.ReadBool(key, FlagOf(def));
    case PropertyKind::Text: return Qs(store.ReadText(key, Std(TextOf(def))));
    case PropertyKind::TrimmedText:
      return store.Has(key) ? RightTrimmed(Qs(store.Get(key))) : def;
    case PropertyKind::Font: {
      if (!store.Has(key)) return def;
      QFont f = FontOf(def);
      return f.fromString(Qs(store.Get(key))) ? PropertyValue(f) : def;
    }
    case PropertyKind::Picture: return PictureFromText(Qs(store.ReadText(key, std::string())));
    default: {
      const long long v = store.ReadInt(key, std::get<long long>(def));
      // A refused number reads as the default, e.g. a Measure of 40000; a colour of -1 passes and
      // becomes 4294967295.
      if (!TakesNumber(p.kind, v)) return def;
      // A negative colour is the same 32 bits written as a signed number.
      return p.kind == PropertyKind::Color ? static_cast<long long>(static_cast<uint32_t>(v)) : v;
    }
  }
}

void WriteValue(platform::PropertyStore& store, const PropertyRow& p, const PropertyValue& v,
                const PropertyValue& def) {
  const std::string key = p.key;
  switch (p.kind) {
    case PropertyKind::Flag: store.WriteBool(key, FlagOf(v), FlagOf(def)); break;
    case PropertyKind::Text:
    case PropertyKind::TrimmedText: store.WriteText(key, Std(TextOf(v)), Std(TextOf(def))); break;
    case PropertyKind::Font:
      store.WriteText(key, Std(FontOf(v).toString()), Std(FontOf(def).toString()));
      break;
    case PropertyKind::Picture:
      store.WriteText(key, Std(PictureText(PictureOf(v))), std::string());
      break;
    default: store.WriteInt(key, std::get<long long>(v), std::get<long long>(def)); break;
  }
}

Ambients AmbientsOf(const P& d) { return {d.AmbientFont(), d.AmbientBackColor(), d.AmbientForeColor()}; }

}  // namespace

// e.g. -1 passes as a Color or a Number but not as a Length, and 40000 passes as Twips but not as
// a Measure.
bool TakesNumber(PropertyKind kind, long long v) {
  switch (kind) {
    case PropertyKind::Measure: return FitsShort(v);
    case PropertyKind::Twips: return FitsTwips(v);
    case PropertyKind::Length: return v >= 0 && v <= 32767;
    case PropertyKind::Color: return v >= INT32_MIN && v <= UINT32_MAX;
    default: return v >= INT32_MIN && v <= INT32_MAX;
  }
}

// Only a long long is range-checked; on false, put never runs, so the property keeps its value.
bool StoreThrough(CBLineInPrivate& d, const PropertyRow& row, const PropertyValue& value) {
  const long long* number = std::get_if<long long>(&value);
  if (number && !TakesNumber(row.kind, *number)) return false;
  row.put(*d.q, d, value);
  return true;
}

// Every life of the control starts without run-time values.
void CBLineInPrivate::ResetRunTimeValues() {
  edited = false;
  multiStringGrey = false;
  tagUser = tagUser2 = tagExtra = QVariant();
  tagPos = tagKenn = 0;
  itemTags.clear();
  newIndex = -1;
}

// The steps that follow the values in a new instance and after loading.
void CBLineInPrivate::ApplyStoredValues() {
  // Runs once, after every row has been put, on the complete set of values.
  ParentInnerControls();
  SelectComboControl();
  SizeComboList();
  ApplyEnabled();
}

void CBLineIn::InitProperties() {
  d->silent = true;
  const Ambients ambients = AmbientsOf(*d);
  d->ResetRunTimeValues();
  // A new instance starts with cmb0 as the combo in use; loading starts with none.
  d->combo = d->cmb0;
  for (const PropertyRow* p : kAllRows)
    p->put(*this, *d, p->initial ? p->initial() : DefaultValue(*p, ambients));
  d->ApplyStoredValues();
  d->silent = false;
}

void CBLineIn::ReadProperties(const platform::PropertyStore& store) {
  d->silent = true;
  const Ambients ambients = AmbientsOf(*d);
  // A stored instance starts a new life: no combo in use until its style asks for one.
  d->ResetRunTimeValues();
  d->combo = nullptr;
  for (const PropertyRow* p : kAllRows)
    p->put(*this, *d, ReadValue(store, *p, DefaultValue(*p, ambients)));
  d->ApplyStoredValues();
  d->silent = false;
}

void CBLineIn::WriteProperties(platform::PropertyStore& store) {
  const Ambients ambients = AmbientsOf(*d);
  // Every row is written, paired with the same default a load would fall back to.
  for (const PropertyRow* p : kAllRows)
    WriteValue(store, *p, p->get(*this, *d), DefaultValue(*p, ambients));
}
