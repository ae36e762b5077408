#pragma once
// JSON text of the command line's --json output: the one string escaper every key and value goes
// through, and what a path that is not UTF-8 needs.
#include <string>
#include <string_view>

// Appends text as a JSON string, quotes included. Quote, backslash and control characters are
// escaped; text must be valid UTF-8 (IsUtf8) to make valid JSON.
void AppendJsonString(std::string& out, std::string_view text);

bool IsUtf8(std::string_view bytes);

// Standard base64 with padding.
std::string Base64(std::string_view bytes);
