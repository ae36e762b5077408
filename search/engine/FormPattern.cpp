/*
 * Turns a text form into byte alternatives per character and checks a candidate against them.
 * EncodeForm encodes each class's characters and builds one UnitBytes per class, holding a bit set
 * of one-byte variants and a list of longer ones, then sums the length bounds. KeepLength later
 * narrows one position. FormMatchesAround walks forward from the given character to the end, then
 * backward to the start.
 */
#include "search/engine/FormPattern.h"

#include <algorithm>
#include <cstring>

namespace {

UnitBytes MakeUnit(std::vector<std::string> variants) {
  UnitBytes unit;
  std::sort(variants.begin(), variants.end());
  unit.variants = std::move(variants);
  // An empty unit keeps both bounds at 0; otherwise minLength starts at SIZE_MAX so the first
  // variant sets it.
  unit.minLength = unit.variants.empty() ? 0 : SIZE_MAX;
  for (const std::string& v : unit.variants) {
    if (v.size() == 1) {
      unsigned char b = static_cast<unsigned char>(v[0]);
      // b >> 6 picks one of four 64-bit words and b & 63 the bit, e.g. byte 65 sets bit 1 of word
      // 1.
      unit.single[b >> 6] |= uint64_t{1} << (b & 63);
    } else {
      unit.longer.push_back(v);
    }
    unit.minLength = std::min(unit.minLength, v.size());
    unit.maxLength = std::max(unit.maxLength, v.size());
  }
  return unit;
}

}  // namespace

FormBytes EncodeForm(const TextForm& form) {
  FormBytes out;
  out.form.encoding = form.encoding;
  for (const std::vector<char32_t>& chars : form.classes) {
    std::vector<std::string> variants;
    std::vector<char32_t> kept;
    for (char32_t cp : chars) {
      std::optional<std::string> bytes = EncodeChar(cp, form.encoding);
      // An unencodable character is dropped from both the kept characters and the byte variants,
      // so the linear matcher and the bytes agree.
      if (!bytes) continue;
      kept.push_back(cp);
      variants.push_back(std::move(*bytes));
    }
    out.form.classes.push_back(std::move(kept));
    out.classes.push_back(MakeUnit(std::move(variants)));
  }
  out.form.text = form.text;
  out.units = form.text;
  for (size_t i = 0; i < out.Size(); ++i) {
    out.minLength += out.Unit(i).minLength;
    out.maxLength += out.Unit(i).maxLength;
  }
  return out;
}

bool FormBytes::SameBytes(const FormBytes& o) const {
  if (Size() != o.Size()) return false;
  for (size_t i = 0; i < Size(); ++i)
    if (!(Unit(i) == o.Unit(i))) return false;
  return true;
}

void FormBytes::KeepLength(size_t i, size_t length) {
  std::vector<std::string> variants;
  for (const std::string& v : Unit(i).variants)
    if (v.size() == length) variants.push_back(v);
  // The bounds swap this position's old contribution for length, e.g. min 5 with a unit of 1..2
  // bytes kept at 2 becomes 6.
  minLength = minLength - Unit(i).minLength + length;
  maxLength = maxLength - Unit(i).maxLength + length;
  // A new class is appended rather than the old one edited, because other positions may share that
  // class and must keep all its lengths.
  classes.push_back(MakeUnit(std::move(variants)));
  units[i] = static_cast<uint32_t>(classes.size() - 1);
}

bool FormMatchesAround(const FormBytes& form, size_t unit, const unsigned char* data, size_t size, size_t at) {
  size_t q = at;
  for (size_t i = unit; i < form.Size(); ++i) {
    const UnitBytes& u = form.Unit(i);
    if (q < size && u.HasByte(data[q])) {
      ++q;
      continue;
    }
    bool fits = false;
    for (const std::string& v : u.longer) {
      if (size - q >= v.size() && std::memcmp(data + q, v.data(), v.size()) == 0) {
        q += v.size();
        fits = true;
        break;
      }
    }
    if (!fits) return false;
  }
  q = at;
  // The backward pass matches each variant so it ends at q; for unit 0 it does nothing.
  for (size_t i = unit; i-- > 0;) {
    const UnitBytes& u = form.Unit(i);
    if (q > 0 && u.HasByte(data[q - 1])) {
      --q;
      continue;
    }
    bool fits = false;
    for (const std::string& v : u.longer) {
      if (q >= v.size() && std::memcmp(data + q - v.size(), v.data(), v.size()) == 0) {
        q -= v.size();
        fits = true;
        break;
      }
    }
    if (!fits) return false;
  }
  return true;
}
