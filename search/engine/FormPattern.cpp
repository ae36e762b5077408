#include "search/engine/FormPattern.h"

#include <algorithm>
#include <cstring>

FormBytes EncodeForm(const TextForm& form) {
  FormBytes out;
  out.form.encoding = form.encoding;
  for (const std::vector<char32_t>& chars : form.chars) {
    UnitBytes unit;
    std::vector<char32_t> kept;
    for (char32_t cp : chars) {
      std::optional<std::string> bytes = EncodeChar(cp, form.encoding);
      if (!bytes) continue;
      kept.push_back(cp);
      unit.variants.push_back(std::move(*bytes));
    }
    std::sort(unit.variants.begin(), unit.variants.end());
    unit.minLength = SIZE_MAX;
    for (const std::string& v : unit.variants) {
      if (v.size() == 1) {
        unsigned char b = static_cast<unsigned char>(v[0]);
        unit.single[b >> 6] |= uint64_t{1} << (b & 63);
      } else {
        unit.longer.push_back(v);
      }
      unit.minLength = std::min(unit.minLength, v.size());
      unit.maxLength = std::max(unit.maxLength, v.size());
    }
    if (unit.variants.empty()) unit.minLength = 0;
    out.minLength += unit.minLength;
    out.maxLength += unit.maxLength;
    out.form.chars.push_back(std::move(kept));
    out.units.push_back(std::move(unit));
  }
  return out;
}

bool FormMatchesAround(const FormBytes& form, size_t unit, const unsigned char* data, size_t size, size_t at) {
  size_t q = at;
  for (size_t i = unit; i < form.units.size(); ++i) {
    const UnitBytes& u = form.units[i];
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
  for (size_t i = unit; i-- > 0;) {
    const UnitBytes& u = form.units[i];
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
