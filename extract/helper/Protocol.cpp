#include "extract/helper/Protocol.h"
#include "extract/Utf8Cut.h"

#include <algorithm>
#include <cstring>

namespace extract::helper {
namespace {

void PutU32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

void PutString(std::string& out, std::string_view text) {
  PutU32(out, static_cast<uint32_t>(text.size()));
  out.append(text);
}

// Reads values off the front of a payload; any read past its end fails the whole decode.
class Reader {
 public:
  explicit Reader(std::string_view data) : m_data(data) {}

  std::optional<uint32_t> U32() {
    if (m_data.size() < 4) return std::nullopt;
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= uint32_t{static_cast<unsigned char>(m_data[i])} << (8 * i);
    m_data.remove_prefix(4);
    return value;
  }
  std::optional<uint8_t> U8() {
    if (m_data.empty()) return std::nullopt;
    uint8_t value = static_cast<unsigned char>(m_data[0]);
    m_data.remove_prefix(1);
    return value;
  }
  // A length-prefixed string, as a view into the payload.
  std::optional<std::string_view> String() {
    auto size = U32();
    if (!size || *size > m_data.size()) return std::nullopt;
    std::string_view text = m_data.substr(0, *size);
    m_data.remove_prefix(*size);
    return text;
  }
  bool AtEnd() const { return m_data.empty(); }

 private:
  std::string_view m_data;
};

bool KnownType(uint8_t type) {
  return (type >= uint8_t(FrameType::Begin) && type <= uint8_t(FrameType::Reply)) ||
         (type >= uint8_t(FrameType::Read) && type <= uint8_t(FrameType::Spin));
}

}  // namespace

void AppendFrame(std::string& out, FrameType type, std::string_view payload) {
  out.push_back(static_cast<char>(type));
  PutU32(out, static_cast<uint32_t>(payload.size()));
  out.append(payload);
}

// A place is its count of steps, then per step its kind byte and a 32-bit number (Page, Slide),
// a length-prefixed name (Member, Sheet, Cell) or nothing (Notes).
std::string EncodeBegin(StreamKind kind, const TextPlace& place) {
  std::string out;
  out.push_back(static_cast<char>(kind));
  PutU32(out, static_cast<uint32_t>(place.Size()));
  for (const PlaceStep& step : place) {
    out.push_back(static_cast<char>(step.kind));
    switch (ValueOf(step.kind)) {
      case StepValue::Number: PutU32(out, step.number); break;
      case StepValue::Name: PutString(out, step.name); break;
      case StepValue::None: break;
    }
  }
  return out;
}

std::optional<BeginInfo> DecodeBegin(std::string_view payload) {
  Reader in(payload);
  BeginInfo info;
  auto kind = in.U8();
  auto steps = in.U32();
  if (!kind || *kind > uint8_t(StreamKind::Text) || !steps) return std::nullopt;
  info.kind = static_cast<StreamKind>(*kind);
  // Each step takes at least its kind byte, so a false count fails before it allocates.
  for (uint32_t i = 0; i < *steps; ++i) {
    auto stepKind = in.U8();
    if (!stepKind || !IsPlaceKind(*stepKind)) return std::nullopt;
    PlaceStep step{static_cast<PlaceKind>(*stepKind)};
    switch (ValueOf(step.kind)) {
      case StepValue::Number: {
        auto number = in.U32();
        if (!number) return std::nullopt;
        step.number = *number;
        break;
      }
      case StepValue::Name: {
        auto name = in.String();
        if (!name) return std::nullopt;
        step.name = *name;
        break;
      }
      case StepValue::None: break;
    }
    info.place.Append(step);
  }
  if (!in.AtEnd()) return std::nullopt;
  return info;
}

std::optional<ReadOutcome> DecodeOutcome(std::string_view payload) {
  if (payload.size() != 1) return std::nullopt;
  uint8_t value = static_cast<unsigned char>(payload[0]);
  if (value > uint8_t(ReadOutcome::Cancelled)) return std::nullopt;
  return static_cast<ReadOutcome>(value);
}

std::optional<uint32_t> DecodeU32(std::string_view payload) {
  Reader in(payload);
  auto value = in.U32();
  if (!value || !in.AtEnd()) return std::nullopt;
  return value;
}

size_t PieceSize(std::string_view text) {
  // No piece ends inside a character.
  const size_t size = CharStart(text, std::min(text.size(), kMaxPiece));
  return size == 0 ? std::min(text.size(), kMaxPiece) : size;
}

std::string EncodeU32(uint32_t value) {
  std::string out;
  PutU32(out, value);
  return out;
}

void FrameParser::Feed(std::string_view bytes) {
  if (m_broken) return;
  // Drop what was handed out before; the views of earlier frames end here.
  m_buffer.erase(0, m_start);
  m_start = 0;
  m_buffer.append(bytes);
}

std::optional<Frame> FrameParser::Next() {
  if (m_broken) return std::nullopt;
  std::string_view rest = std::string_view(m_buffer).substr(m_start);
  if (rest.size() < kFrameHeader) return std::nullopt;
  uint8_t type = static_cast<unsigned char>(rest[0]);
  uint32_t size = 0;
  for (int i = 0; i < 4; ++i) size |= uint32_t{static_cast<unsigned char>(rest[1 + i])} << (8 * i);
  if (!KnownType(type) || size > kMaxPayload) {
    m_broken = true;
    return std::nullopt;
  }
  if (rest.size() < kFrameHeader + size) return std::nullopt;
  m_start += kFrameHeader + size;
  return Frame{static_cast<FrameType>(type), rest.substr(kFrameHeader, size)};
}

}  // namespace extract::helper
