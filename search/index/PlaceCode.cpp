#include "search/index/PlaceCode.h"

namespace textindex {

void PutNumber(uint64_t value, std::string& out) {
  while (value >= 0x80) {
    out += static_cast<char>((value & 0x7F) | 0x80);
    value >>= 7;
  }
  out += static_cast<char>(value);
}

bool TakeNumber(std::string_view& in, uint64_t& value) {
  value = 0;
  for (unsigned shift = 0; shift < 64; shift += 7) {
    if (in.empty()) return false;
    const auto byte = static_cast<unsigned char>(in.front());
    in.remove_prefix(1);
    value |= static_cast<uint64_t>(byte & 0x7F) << shift;
    if (!(byte & 0x80)) return true;
  }
  return false;
}

void PutBytes(std::string_view bytes, std::string& out) {
  PutNumber(bytes.size(), out);
  out.append(bytes);
}

bool TakeBytes(std::string_view& in, std::string_view& bytes) {
  uint64_t size = 0;
  if (!TakeNumber(in, size) || size > in.size()) return false;
  bytes = in.substr(0, static_cast<size_t>(size));
  in.remove_prefix(static_cast<size_t>(size));
  return true;
}

void EncodePlace(const extract::TextPlace& place, std::string& out) {
  PutNumber(place.members.size(), out);
  for (const std::string& member : place.members) PutBytes(member, out);
  PutNumber(place.page, out);
  PutNumber(place.slide, out);
  PutBytes(place.sheet, out);
  PutBytes(place.cell, out);
  PutNumber(place.notes ? 1 : 0, out);
}

bool DecodePlace(std::string_view& in, extract::TextPlace& place) {
  place = {};
  uint64_t members = 0, page = 0, slide = 0, notes = 0;
  if (!TakeNumber(in, members) || members > in.size()) return false;
  for (uint64_t i = 0; i < members; ++i) {
    std::string_view member;
    if (!TakeBytes(in, member)) return false;
    place.members.emplace_back(member);
  }
  std::string_view sheet, cell;
  if (!TakeNumber(in, page) || !TakeNumber(in, slide) || !TakeBytes(in, sheet) || !TakeBytes(in, cell) ||
      !TakeNumber(in, notes) || page > UINT32_MAX || slide > UINT32_MAX || notes > 1)
    return false;
  place.page = static_cast<uint32_t>(page);
  place.slide = static_cast<uint32_t>(slide);
  place.sheet = sheet;
  place.cell = cell;
  place.notes = notes == 1;
  return true;
}

}  // namespace textindex
