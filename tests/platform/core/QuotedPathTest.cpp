// Paths as one line of plain text: quoted as `ls` quotes names with control characters, other
// paths left as they are.
#include <gtest/gtest.h>

#include "platform/core/QuotedPath.h"

namespace {

TEST(QuotedPath, ControlCharactersMakeOneShellWordEveryOtherPathStaysAsItIs) {
  const struct {
    std::string path, quoted;
  } cases[] = {
      {"/home/anna/Gehalt 2026.pdf", "/home/anna/Gehalt 2026.pdf"},
      {"/tmp/it's \\ here", "/tmp/it's \\ here"},  // no control character: no quotes
      {std::string("/tmp/a\xFF" "b"), std::string("/tmp/a\xFF" "b")},  // not UTF-8, but nothing to quote
      {"/tmp/a\nb", "$'/tmp/a\\nb'"},
      {"/tmp/zwei\r\nZeilen", "$'/tmp/zwei\\r\\nZeilen'"},
      {"/tmp/tab\there", "$'/tmp/tab\\there'"},
      {"/tmp/it's\n\\", "$'/tmp/it\\'s\\n\\\\'"},
      {"/tmp/esc\x1b[31m", "$'/tmp/esc\\033[31m'"},
      {"/tmp/del\x7f", "$'/tmp/del\\177'"},
      {"/tmp/nel\xC2\x85x", "$'/tmp/nel\\302\\205x'"},           // U+0085
      {"/tmp/ls\xE2\x80\xA8x", "$'/tmp/ls\\342\\200\\250x'"},    // U+2028
      {"/tmp/Gr\xC3\xB6\xC3\x9F" "e\n", "$'/tmp/Gr\xC3\xB6\xC3\x9F" "e\\n'"},  // ö, ß stay
      {"/tmp/pfeil\xE2\x80\xBA", "/tmp/pfeil\xE2\x80\xBA"},      // U+203A is no control
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(platform::QuotedPath(c.path), c.quoted);
    EXPECT_EQ(platform::HasControlCharacters(c.path), c.path != c.quoted);
  }
}

}  // namespace
