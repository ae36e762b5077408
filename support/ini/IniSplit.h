#pragma once
// The two splitters of section texts: NUL-separated lists and "key=value" lines.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct IniKeyValue {
  std::string key;
  std::string value;
};

// Cuts text at every NUL; pieces that are empty or start with ";" are skipped. The items are in
// slots 1 to n (slot 0 exists and stays empty); returns n.
int32_t SplitNullList(std::string_view text, std::vector<std::string>& items);

// Key before the first "=", value after it; without "=", the key is empty and the value is the
// whole text. Nothing is trimmed. Returns the value.
std::string SplitKeyValue(std::string_view text, IniKeyValue& pair);
