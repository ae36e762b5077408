#pragma once
// A path as plain text that stays on one line: a name may hold any byte but "/" and NUL, and a
// line break in it would make one path two when copied or printed. Such a path is quoted the way
// `ls` shows names with control characters, as one shell word $'...' with each control character
// escaped ($'a\nb'), which pastes into a shell as the path itself. Any other path stays as it is.
#include <string>
#include <string_view>

namespace platform {

// True when the path holds a control character: a byte below 0x20, DEL, a C1 control (U+0080 to
// U+009F) or the line and paragraph separators U+2028 and U+2029, all as UTF-8.
bool HasControlCharacters(std::string_view path);

// The path itself, or $'...' when it holds control characters: \a \b \t \n \v \f \r by name, other
// control bytes as \ and three octal digits, \ and ' escaped; every other byte as it is.
std::string QuotedPath(std::string_view path);

}  // namespace platform
