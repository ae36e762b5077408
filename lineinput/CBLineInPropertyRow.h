#pragma once
// Inside of CBLineIn: what a row of its property table holds. A row gives a stored property's
// key and default and puts a value into every place the property lives in; a new instance,
// loading, saving and the property's own set all go through it.
#include <QFont>
#include <QPixmap>
#include <QString>

#include <cstdint>
#include <type_traits>
#include <variant>

#include "lineinput/CBLineInPrivate.h"

// How the store keeps a property, and which numbers it takes: a number it refuses reads as the
// default when loaded, and leaves the property as it was when set.
enum class PropertyKind {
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
enum class AmbientDefault { None, Font, BackColor, ForeColor };

struct PropertyDefault {
  constexpr PropertyDefault(int n) : number(n) {}
  constexpr PropertyDefault(uint32_t n) : number(n) {}
  constexpr PropertyDefault(bool b) : number(b ? 1 : 0) {}
  constexpr PropertyDefault(const char16_t* t) : text(t) {}
  constexpr PropertyDefault(AmbientDefault a) : ambient(a) {}
  long long number = 0;
  const char16_t* text = u"";
  AmbientDefault ambient = AmbientDefault::None;
};

// A value as a row hands it between the store, a set and the control: numbers and colours as
// long long, flags, texts, fonts, pictures.
using PropertyValue = std::variant<long long, bool, QString, QFont, QPixmap>;

struct PropertyRow {
  const char* key;  // also the name the container hears a change under
  PropertyKind kind;
  PropertyDefault def;
  // The value to save, from the first place the property lives in.
  PropertyValue (*get)(CBLineIn& q, CBLineInPrivate& d);
  // Puts a value into every place it lives in, without the steps a set runs after it.
  void (*put)(CBLineIn& q, CBLineInPrivate& d, const PropertyValue& v);
  // A new instance's value where it differs from the default.
  PropertyValue (*initial)() = nullptr;
};

// Whether a property of this kind takes the number.
bool TakesNumber(PropertyKind kind, long long v);

// A set through the property's row: the value goes where the row puts it, unless the row's kind
// refuses it. Returns whether it was taken.
bool StoreThrough(CBLineInPrivate& d, const PropertyRow& row, const PropertyValue& value);

// Accessors of a property that lives in a field of the control's own state.
template <auto Member>
struct Field {
  static PropertyValue Get(CBLineIn&, CBLineInPrivate& d) {
    using T = std::remove_cvref_t<decltype(d.*Member)>;
    if constexpr (std::is_same_v<T, bool>) return d.*Member;
    else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
      return static_cast<long long>(d.*Member);
    else return d.*Member;
  }
  static void Put(CBLineIn&, CBLineInPrivate& d, const PropertyValue& v) {
    using T = std::remove_cvref_t<decltype(d.*Member)>;
    if constexpr (std::is_same_v<T, bool>) d.*Member = std::get<bool>(v);
    else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
      d.*Member = static_cast<T>(std::get<long long>(v));
    else d.*Member = std::get<T>(v);
  }
};

// A row for a property that lives in a field of the control's own state and nowhere else.
template <auto Member>
constexpr PropertyRow Stored(const char* key, PropertyKind kind, PropertyDefault def) {
  return {key, kind, def, Field<Member>::Get, Field<Member>::Put};
}

inline CBLineIn::OleColor ColorOf(const PropertyValue& v) {
  return static_cast<CBLineIn::OleColor>(std::get<long long>(v));
}
inline bool FlagOf(const PropertyValue& v) { return std::get<bool>(v); }
inline const QString& TextOf(const PropertyValue& v) { return std::get<QString>(v); }
inline const QFont& FontOf(const PropertyValue& v) { return std::get<QFont>(v); }
inline const QPixmap& PictureOf(const PropertyValue& v) { return std::get<QPixmap>(v); }
