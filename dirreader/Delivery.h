#pragma once
// How a read delivers the entries it keeps: the reader's ReadType 0 to 3, which are the kind
// letters "E", "L", "B" and "A" that the walk's ReadPattern receives.
#include <cstdint>
#include <optional>

namespace dirreader {

enum class Delivery : uint8_t { Events, Lists, Buffers, Arrays };

// The delivery of a kind letter (either case); none for any other letter.
std::optional<Delivery> DeliveryOfLetter(char kind);

}  // namespace dirreader
