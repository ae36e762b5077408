// The content options of dateisuche-cli: -t TEXT, -m MODE, -c. The program is run on a small tree
// and must print exactly the entries the window would list.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CliOptions.h"
#include "tests/cli/RunProgram.h"
#include "tests/common/TestDir.h"

namespace {

using clitest::Result;
using clitest::RunProgram;

std::set<std::string> Lines(const std::string& text) {
  std::set<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.insert(line);
  return lines;
}

// One run of the program on dir's tree: the options, the entries it must print (relative to the
// root) and its exit status.
struct Case {
  const char* name;
  std::vector<std::string> options;
  std::set<std::string> expected;
  int status;
};

void ExpectRuns(const TestDir& dir, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    std::vector<std::string> args = c.options;
    args.push_back(dir.Root());
    Result r = RunProgram(args);
    std::set<std::string> expected;
    for (const auto& e : c.expected) expected.insert(dir.Path(e));
    EXPECT_EQ(Lines(r.out), expected) << c.name;
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
  }
}

TEST(CliContent, PrintsWhatTheWindowWouldList) {
  TestDir dir;
  dir.File("rechnung.txt", "Die Rechnung Nr. 17");
  dir.File("liefer.txt", "Lieferschein");
  dir.File("sub/unicode.bin", std::string("R\0e\0c\0h\0n\0u\0n\0g\0", 16));
  dir.File("sub/umlaut.txt", "Gr\xC4\xDF" "e");  // Windows-1252: Ä and ß
  dir.File("sub/leer.txt", "");
  dir.Fifo("sub/fifo");
  const std::set<std::string> everything = {"rechnung.txt", "liefer.txt", "sub/", "sub/unicode.bin",
                                            "sub/umlaut.txt", "sub/leer.txt", "sub/fifo"};
  ExpectRuns(dir, {
      {"no text: every entry, the FIFO too", {}, everything, 0},
      {"text, case-insensitive by default", {"-t", "RECHNUNG"}, {"rechnung.txt"}, 0},
      {"exact comparison", {"-c", "-t", "RECHNUNG"}, {}, 1},
      {"exact comparison, same case", {"--case-sensitive", "--text=Rechnung"}, {"rechnung.txt"}, 0},
      {"umlaut given in UTF-8 finds the Windows-1252 byte of either case", {"-t", "gr\xC3\xA4\xC3\x9F"}, {"sub/umlaut.txt"}, 0},
      {"umlaut, exact, other case", {"-c", "-t", "gr\xC3\xA4\xC3\x9F" "e"}, {}, 1},
      {"unicode mode", {"-m", "unicode", "-t", "rechnung"}, {"sub/unicode.bin"}, 0},
      {"hex mode", {"-m", "hex", "-t", "4E;72;2E"}, {"rechnung.txt"}, 0},
      {"decimal mode", {"--mode=ascii", "-t", "78; 114 ;46"}, {"rechnung.txt"}, 0},
      {"text with ';' in normal mode", {"-t", "Nr.;"}, {}, 1},
      {"empty text tests no content", {"-t", ""}, everything, 0},
      {"a list without a valid byte tests no content", {"-m", "hex", "-t", "100;zz9999"}, everything, 0},
      {"NUL byte from a list", {"-m", "hex", "-t", "52;00;65"}, {"sub/unicode.bin"}, 0},
      // A character Windows-1252 lacks counts as one in a list, as in the window: hex 2Ω is 0x20,
      // decimal Ω reads as 0.
      {"hex list with \u03A9", {"-m", "hex", "-t", "2\u03A9"}, {"rechnung.txt"}, 0},
      {"decimal list with \u03A9", {"-t", "82;\u03A9;101", "-m", "ascii"}, {"sub/unicode.bin"}, 0},
      {"name pattern and text together", {"-n", "*.txt;*.bin", "-t", "E"}, {"rechnung.txt", "liefer.txt", "sub/unicode.bin", "sub/umlaut.txt"}, 0},
  });
}

// Any text is accepted in every mode; normal text finds every form a file may hold it in.
TEST(CliContent, TextInEveryForm) {
  TestDir dir;
  dir.File("cp1252.txt", "Gr\xF6\xDF" "e");
  dir.File("nfc.txt", "Gr\xC3\xB6\xC3\x9F" "e");
  dir.File("nfd.txt", "Gro\xCC\x88\xC3\x9F" "e");
  dir.File("utf16.txt", std::string("G\0r\0\xF6\0\xDF\0e\0", 10));
  dir.File("GROSSE.txt", "GROSSE");
  dir.File("ru.txt", "\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2");  // ПРИВЕТ
  dir.File("ru16.txt", std::string("\x1F\x04\x20\x04\x18\x04\x12\x04\x15\x04\x22\x04", 12));
  dir.File("raw.bin", "x\xFF\xFEy");
  const std::string groesse = "Gr\xC3\xB6\xC3\x9F" "e";
  const std::string privet = "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";
  ExpectRuns(dir, {
      {"Gr\u00F6\u00DFe in Windows-1252, UTF-8 composed and decomposed", {"-t", groesse},
       {"cp1252.txt", "nfc.txt", "nfd.txt"}, 0},
      {"the same, exact", {"-c", "-t", groesse}, {"cp1252.txt", "nfc.txt", "nfd.txt"}, 0},
      {"\u043F\u0440\u0438\u0432\u0435\u0442 finds its capitals", {"-t", privet}, {"ru.txt"}, 0},
      {"\u043F\u0440\u0438\u0432\u0435\u0442, exact", {"-c", "-t", privet}, {}, 1},
      {"\u043F\u0440\u0438\u0432\u0435\u0442 in unicode", {"-m", "unicode", "-t", privet}, {"ru16.txt"}, 0},
      {"Gr\u00F6\u00DFe in unicode", {"-m", "unicode", "-t", groesse}, {"utf16.txt"}, 0},
      {"a text that is not UTF-8 is its own bytes", {"-c", "-t", "\xFF\xFE"}, {"raw.bin"}, 0},
  });
  Result help = RunProgram({"--help"});
  for (const char* form : {"Windows-1252", "UTF-8 composed", "UTF-8 decomposed", "UTF-16LE"})
    EXPECT_NE(help.out.find(form), std::string::npos) << form;
}

TEST(CliContent, BadTextOrMode) {
  TestDir dir;
  dir.File("a.txt", "x");
  const std::vector<std::string> bad[] = {
      {"-m", "binary", "-t", "x"},
      {"-t"},
  };
  for (const auto& options : bad) {
    std::vector<std::string> args = options;
    args.push_back(dir.Root());
    Result r = RunProgram(args);
    EXPECT_EQ(r.status, 2) << options[0] << " " << options.back();
    EXPECT_EQ(r.out, "");
  }
  // With a list file there is no folder to search in.
  EXPECT_FALSE(ParseCliOptions({"--load-list", "x.lst", "-t", "a"}).Ok());
  CliParseResult parsed = ParseCliOptions({"-t", "\xC3\xA4", "-m", "unicode", "-c", "dir"});
  ASSERT_TRUE(parsed.Ok()) << parsed.error;
  EXPECT_EQ(parsed.options.text, std::string("\xC3\xA4"));  // as given; read by its mode
  EXPECT_EQ(parsed.options.textMode, TextMode::Unicode);
  EXPECT_TRUE(parsed.options.caseSensitive);
}

}  // namespace
