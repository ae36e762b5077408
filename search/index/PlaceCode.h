#pragma once
// The one encoding of a stream's place in the index. Kept in one pair of functions so that a new
// shape of places changes only these (and the store's format version).
#include <string>
#include <string_view>

#include "extract/TextPlace.h"

namespace textindex {

void EncodePlace(const extract::TextPlace& place, std::string& out);
// Reads a place from the front of `in` and moves `in` past it; false when the bytes are no place.
bool DecodePlace(std::string_view& in, extract::TextPlace& place);

// Little helpers of the index's byte formats: unsigned LEB128 numbers and length-prefixed bytes.
void PutNumber(uint64_t value, std::string& out);
bool TakeNumber(std::string_view& in, uint64_t& value);
void PutBytes(std::string_view bytes, std::string& out);
bool TakeBytes(std::string_view& in, std::string_view& bytes);

}  // namespace textindex
