#pragma once
// The texts a person types for the walk's filters, read into its values: a day (its start in
// local time) and a size in bytes. Shared by the command line and the window.
#include <cstdint>
#include <optional>
#include <string_view>

// 00:00 local time of the day, as seconds since 1970 (UTC); the day as ISO "2026-12-31" or German
// "31.12.2026". None for any other text or a day that does not exist (31.02.2026).
std::optional<int64_t> LocalDayStart(std::string_view day);

// A number of bytes, optionally followed by K, M or G (either case; K = 1024). None for any
// other text, a negative number or one too large for 64 bits.
std::optional<int64_t> ByteSize(std::string_view text);
