#pragma once
// Access to the INI files of the program: one value with a default, one value written or deleted,
// all lines of one section, and a section emptied key by key. File names are full paths; a
// missing file reads as empty, and writing creates the file when its folder exists. Nothing here
// reports an error beyond its result.
#include <cstdint>
#include <string>
#include <string_view>

constexpr uint32_t kIniValueBuffer = 4096;      // a longer value is cut to 4095 bytes
constexpr uint32_t kIniSectionBuffer = 32767;
constexpr uint64_t kIniLargeFileBytes = 32500;  // above this a section is read by ReadIniFileSection
// ReadIniFileSection stops collecting beyond this many bytes: a hostile file cannot make it
// allocate without bound.
constexpr size_t kIniFileSectionLimit = 16u << 20;

// The value, or def when the file, section or key is missing or the value is empty.
std::string ReadIniValue(const std::string& file, std::string_view section, std::string_view key,
                         std::string_view def);
// Non-zero on success. Refused (0) for texts with line breaks or NULs, and keys holding "=" or
// starting with "[" or ";".
int32_t WriteIniValue(const std::string& file, std::string_view section, std::string_view key,
                      std::string_view value);
// Removes the key's line; the section line stays. Non-zero on success (also when there was none).
int32_t DeleteIniKey(const std::string& file, std::string_view section, std::string_view key);

// The section's lines, each followed by a NUL (files up to kIniLargeFileBytes), or the text of
// ReadIniFileSection for larger files. Empty when there is no such file or section.
std::string ReadIniSection(const std::string& file, std::string_view section);
// The section found by reading the file line by line: each non-empty line (trimmed of spaces) of
// every section of that name, comments included, each preceded by a NUL.
std::string ReadIniFileSection(const std::string& file, std::string_view section);
// Deletes every key of the section one by one; the section line stays. Returns 1.
int32_t ClearIniSection(const std::string& file, std::string_view section);
