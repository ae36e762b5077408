/*
 * Writes and reads the index's byte forms: numbers as seven bits per byte, low bits first, with
 * the top bit set on every byte but the last; byte strings as their length followed by the bytes;
 * a place as its step count followed by each step's kind byte and, by the kind's value class, a
 * number, a name or nothing. Each Take or Decode function moves the input view past what it read
 * and returns false on cut-off or malformed bytes, leaving the view partly consumed.
 */
#include "search/index/PlaceCode.h"

namespace textindex {

// Example: 300 is written as 0xAC 0x02: its low seven bits are 44, which with the continue bit
// gives 0xAC, and 300 >> 7 leaves 2, which ends the number.
void PutNumber(uint64_t value, std::string& out) {
  while (value >= 0x80) {
    out += static_cast<char>((value & 0x7F) | 0x80);
    value >>= 7;
  }
  out += static_cast<char>(value);
}

bool TakeNumber(std::string_view& in, uint64_t& value) {
  value = 0;
  // At most ten bytes are read (shifts 0 to 63); input that ends before a byte without the top
  // bit, or a number still going after the tenth byte, gives false.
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
  // The length is checked against what remains, so the returned view always lies inside the input;
  // it points into the input's buffer and is valid only as long as that buffer.
  if (!TakeNumber(in, size) || size > in.size()) return false;
  bytes = in.substr(0, static_cast<size_t>(size));
  in.remove_prefix(static_cast<size_t>(size));
  return true;
}

// A place: its number of steps, then per step its kind and its number or name (notes carry none).
void EncodePlace(const extract::TextPlace& place, std::string& out) {
  PutNumber(place.Size(), out);
  for (const extract::PlaceStep& step : place) {
    out.push_back(static_cast<char>(step.kind));
    switch (extract::ValueOf(step.kind)) {
      case extract::StepValue::Number: PutNumber(step.number, out); break;
      case extract::StepValue::Name: PutBytes(step.name, out); break;
      case extract::StepValue::None: break;
    }
  }
}

bool DecodePlace(std::string_view& in, extract::TextPlace& place) {
  place = {};
  uint64_t steps = 0;
  // Every step takes at least its kind byte, so a count above the bytes left cannot be met;
  // refusing it first also bounds the loop by the input's size.
  if (!TakeNumber(in, steps) || steps > in.size()) return false;
  for (uint64_t i = 0; i < steps; ++i) {
    if (in.empty() || !extract::IsPlaceKind(static_cast<uint8_t>(in.front()))) return false;
    const auto kind = static_cast<extract::PlaceKind>(in.front());
    in.remove_prefix(1);
    extract::PlaceStep step{kind};
    switch (extract::ValueOf(kind)) {
      case extract::StepValue::Number: {
        uint64_t number = 0;
        // A stored number that does not fit the step's 32 bits makes the bytes no place, rather
        // than being cut.
        if (!TakeNumber(in, number) || number > UINT32_MAX) return false;
        step.number = static_cast<uint32_t>(number);
        break;
      }
      case extract::StepValue::Name:
        // The name is a view into the input, so the decoded place refers to the bytes of in.
        if (!TakeBytes(in, step.name)) return false;
        break;
      case extract::StepValue::None: break;
    }
    place.Append(step);
  }
  return true;
}

}  // namespace textindex
