#pragma once
// How a read delivers the entries it keeps: the reader's ReadType 0 to 3, which are the kind
// letters "E", "L", "B" and "A" that the walk's ReadPattern receives.
#include <cstdint>
#include <optional>

namespace dirreader {

// Its values are ReadType's numbers.
enum class Delivery : uint8_t { Events = 0, Lists = 1, Buffers = 2, Arrays = 3 };

// The delivery of a kind letter (either case); none for any other letter.
std::optional<Delivery> DeliveryOfLetter(char kind);

}  // namespace dirreader
