#pragma once
// The fixed single-byte code page of the system: Windows-1252.
// One character per byte; case folding by its letter pairs (a/A ... ä/Ä, é/É, š/Š, œ/Œ, ž/Ž, ÿ/Ÿ).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cp1252 {

unsigned char ToUpper(unsigned char c);
unsigned char ToLower(unsigned char c);

// 256-entry tables, for hot loops.
const unsigned char* UpperTable();
const unsigned char* LowerTable();

// Upper/lower case of a whole byte text.
std::string Upper(std::string_view bytes);
std::string Lower(std::string_view bytes);

// The Unicode code point that a byte stands for (undefined bytes 0x81, 0x8D, 0x8F, 0x90, 0x9D map to
// themselves, as Windows' own conversion does).
char32_t ToCodePoint(unsigned char c);
// The byte of a code point, or nothing when the code page cannot hold it.
std::optional<unsigned char> FromCodePoint(char32_t cp);

// UTF-8 text -> Windows-1252 bytes; nothing when the text is not valid UTF-8 or holds a
// character the code page cannot hold.
std::optional<std::string> FromUtf8(std::string_view utf8);
// Windows-1252 bytes -> UTF-8 text.
std::string ToUtf8(std::string_view bytes);

}  // namespace cp1252
