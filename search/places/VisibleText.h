#pragma once
// The bytes of a line as text to show: normal text as UTF-8 where its bytes are valid UTF-8 and
// every other byte as its Windows-1252 character, 16-bit text as UTF-16LE. Control characters come
// out as their visible pictures (␀, ␛, ␍ …; a tab stays a tab), so no byte of a file ever reaches
// a terminal or a view as a control sequence.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace places {

enum class LineEncoding : uint8_t {
  Bytes,    // normal text and byte lists
  Utf16LE,  // the Unicode mode
};

// Appends the visible text of data[0, size) to out as UTF-8. A 16-bit unit cut in half at the end
// shows as U+FFFD.
void AppendVisible(std::string& out, const unsigned char* data, size_t size, LineEncoding encoding);

// A path or a member's name as AppendVisible shows bytes, and its bidirectional formatting
// characters (U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069) as U+FFFD too: a name never
// turns round what is printed after it ("rechnung-\u202Efdp.exe" is no "rechnung-exe.pdf").
void AppendVisibleName(std::string& out, std::string_view name);

// The character a code point is shown as.
char32_t VisibleChar(char32_t cp);

// Whether cp changes the direction of the text around it.
bool IsBidiControl(char32_t cp);

}  // namespace places
