// dateisuche-cli --json and --where: what they print, read back as a consumer would.
#include <gtest/gtest.h>
#include <pty.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "cli/JsonText.h"
#include "tests/cli/RunProgram.h"
#include "tests/platform/core/DeepTree.h"
#include "tests/common/TestDir.h"

namespace {

using clitest::Result;
using clitest::RunProgram;

// getline drops each line's '\n' and yields no trailing empty element; unlike a set, the result
// keeps output order, which the ordering checks need.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Each output line is parsed as its own JSON document. A parse error or non-object is recorded as
// a test failure, but the loop goes on and pushes the empty object that Qt returns.
std::vector<QJsonObject> JsonLines(const std::string& text) {
  std::vector<QJsonObject> out;
  for (const std::string& line : Lines(text)) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << line;
    EXPECT_TRUE(doc.isObject()) << line;
    out.push_back(doc.object());
  }
  return out;
}

// A path that is not UTF-8 arrives in path_base64 instead of path; decoding it gives the raw
// bytes, so it compares equal to the bytes of the plain listing.
std::string PathOf(const QJsonObject& o) {
  if (o.contains("path_base64")) return QByteArray::fromBase64(o["path_base64"].toString().toLatin1()).toStdString();
  return o["path"].toString().toStdString();
}

TEST(JsonText, EscapedStringsReadBackAsTheyWere) {
  // Each text, wrapped in brackets to make an array, must parse back through Qt unchanged. The
  // explicit length 11 keeps the embedded NUL, which a C string would cut off.
  const std::string texts[] = {"", "plain", "quote \" backslash \\ slash /", std::string("ctl \x01\x1f\x7f\t\n\r\0", 11),
                               "umlaut ä, € and \xF0\x9F\x98\x80"};
  for (const std::string& text : texts) {
    std::string json = "[";
    AppendJsonString(json, text);
    json += "]";
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json));
    ASSERT_TRUE(doc.isArray()) << json;
    EXPECT_EQ(doc.array()[0].toString().toStdString(), text);
  }
  // Base64 must match Qt's encoding for inputs of zero to three bytes, covering each padding
  // length.
  for (const std::string bytes : {"", "a", "ab", "abc", "\xff\x00\x80"}) {
    EXPECT_EQ(Base64(bytes), QByteArray::fromStdString(bytes).toBase64().toStdString());
  }
  EXPECT_TRUE(IsUtf8("ä \xF0\x9F\x98\x80"));
  // A byte that starts no character (a lone continuation byte too) is no UTF-8.
  for (const char* bad : {"\xff", "\x80", "x\x80y", "\xBF", "\xC3", "\xC0\xAF", "\xED\xA0\x80", "a\xE2\x82"})
    EXPECT_FALSE(IsUtf8(bad)) << bad;
}

// A fixture tree holding mixed-case and CRLF matches, a file that is not UTF-8, a UTF-16 file, a
// name that is not UTF-8, a file without hits, a large file of many lines, a file without a final
// newline, and a 900 KB file with rare hits.
class PlacesTree : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.File("a/eins.txt", "kein Treffer\nhier ein Wort\r\nund WORT und wort\n");
    // Single bytes that are not UTF-8; the JSON test expects the second line back as readable
    // text.
    dir.File("a/latin.txt", "Stra\xDF" "e\nmit W\xD6RTERN: Wort\n");
    // The word in UTF-16 little-endian; the explicit length 10 keeps the embedded NULs.
    dir.File("a/b/utf16.txt", std::string("W\0o\0r\0t\0\n\0", 10));
    dir.File("a/b/none.txt", "nothing here\n");
    // A name holding a byte that is not UTF-8, so its JSON records must use path_base64.
    dir.File(std::string("a/b/bad\xff name.txt"), "ein wort\n");
    std::string many;
    // 20000 lines with one hit each; the JSON test expects one record per line, with line numbers
    // running 1 to 20000 in order.
    for (int i = 0; i < 20000; ++i) many += "Zeile " + std::to_string(i) + " mit einem Wort darin, etwas Text dazu\n";
    dir.File("a/c/many.txt", many);
    // No final newline: the last line must still be searched.
    dir.File("a/d/last.txt", "wort am Ende");
    // Hits far behind the first piece a worker reads: their lines are counted by the check.
    std::string deep;
    for (int i = 0; deep.size() < 900000; ++i) deep += "tief " + std::to_string(i) + (i % 9000 == 8999 ? " Wort\n" : "\n");
    dir.File("a/e/deep.txt", deep);
  }
  TestDir dir;
};

// Checks --json against the plain listing: the distinct paths, in order of first appearance, must
// equal the listed lines, and the bytes must be identical for 1 and 4 threads.
TEST_F(PlacesTree, JsonHasEveryHitOfTheListedFilesInListingOrder) {
  const Result plain = RunProgram({"-t", "wort", dir.Path("a")});
  ASSERT_EQ(plain.status, 0);
  std::string firstOutput;
  for (const char* threads : {"1", "4"}) {
    SCOPED_TRACE(std::string("threads ") + threads);
    const Result r = RunProgram({"--json", "-j", threads, "-t", "wort", dir.Path("a")});
    ASSERT_EQ(r.status, 0) << r.err;
    if (firstOutput.empty()) firstOutput = r.out;
    else EXPECT_EQ(r.out, firstOutput);  // one worker or many: the same bytes
    std::vector<std::string> paths;
    size_t manyLines = 0;
    for (const QJsonObject& o : JsonLines(r.out)) {
      const std::string path = PathOf(o);
      // Consecutive records of one file collapse into one path entry, so the comparison only holds
      // if a file's records come together.
      if (paths.empty() || paths.back() != path) paths.push_back(path);
      ASSERT_TRUE(o["line"].isDouble() && o["offset"].isDouble() && o["text"].isString() && o["hits"].isArray());
      const QByteArray text = o["text"].toString().toUtf8();
      for (const QJsonValue& hit : o["hits"].toArray()) {
        // Each hit is a [begin, end) pair of byte offsets into the UTF-8 text. The slice,
        // lower-cased, must be the search word, so the match ignores case.
        const qsizetype begin = hit.toArray()[0].toInteger(), end = hit.toArray()[1].toInteger();
        ASSERT_LE(end, text.size());
        EXPECT_EQ(text.mid(begin, end - begin).toLower(), "wort") << text.toStdString();
      }
      // Each line of many.txt has one hit, so the n-th record for that file must carry line n.
      if (path.ends_with("many.txt")) {
        ++manyLines;
        EXPECT_EQ(o["line"].toInteger(), static_cast<qint64>(manyLines));
      }
      if (path.ends_with("eins.txt") && o["line"].toInteger() == 3) {
        EXPECT_EQ(o["text"].toString(), "und WORT und wort");
        EXPECT_EQ(o["hits"].toArray().size(), 2);
      }
      // latin.txt's bytes come back as characters in the JSON text.
      if (path.ends_with("latin.txt")) EXPECT_EQ(o["text"].toString(), "mit WÖRTERN: Wort");
    }
    EXPECT_EQ(manyLines, 20000u);
    std::vector<std::string> listed = Lines(plain.out);
    EXPECT_EQ(paths, listed);  // the same files, in the same order
  }
}

// Without -t every entry is a record, and only folders, whose paths end in '/', carry "type":
// "folder". The order must match the plain listing.
TEST_F(PlacesTree, JsonWithoutTextListsEveryEntryAndByteListsGiveOffsetAndHex) {
  const Result all = RunProgram({"--json", dir.Path("a/b")});
  ASSERT_EQ(all.status, 0);
  std::vector<std::string> paths;
  for (const QJsonObject& o : JsonLines(all.out)) {
    paths.push_back(PathOf(o));
    EXPECT_EQ(o.contains("type"), paths.back().ends_with("/"));
    if (o.contains("type")) EXPECT_EQ(o["type"].toString(), "folder");
  }
  EXPECT_EQ(paths, Lines(RunProgram({dir.Path("a/b")}).out));

  // The bytes given in hex must match exactly: last.txt holds them only in lower case, so nothing
  // is found and the status is 1.
  const Result hex = RunProgram({"--json", "-c", "-m", "hex", "-t", "57;6f", dir.Path("a/d")});
  ASSERT_EQ(hex.status, 1);  // "wo", not "Wo"
  // The same two bytes given in decimal with -m ascii; they occur in the tree, and each byte-mode
  // record must have an offset and a hex dump containing them, but no line or text.
  const Result ascii = RunProgram({"--json", "-c", "-m", "ascii", "-t", "87;111", dir.Path("a")});
  const std::vector<QJsonObject> objects = JsonLines(ascii.out);
  ASSERT_FALSE(objects.empty());
  for (const QJsonObject& o : objects) {
    EXPECT_FALSE(o.contains("line") || o.contains("text"));
    EXPECT_TRUE(o["offset"].isDouble());
    EXPECT_NE(o["hex"].toString().indexOf("57 6f"), -1);
  }
}

// --where with two lines of context must be byte-identical on 1 and 4 threads, including for hits
// far into deep.txt.
TEST_F(PlacesTree, WhereWithContextIsTheSameOnOneThreadAndMany) {
  const Result one = RunProgram({"--where", "-C", "2", "-j", "1", "-t", "wort", dir.Path("a")});
  const Result many = RunProgram({"--where", "-C", "2", "-j", "4", "-t", "wort", dir.Path("a")});
  ASSERT_EQ(one.status, 0);
  EXPECT_EQ(many.out, one.out);
  EXPECT_NE(one.out.find("deep.txt-8998-tief 8997\n"), std::string::npos);
  EXPECT_NE(one.out.find("deep.txt:9000:tief 8999 Wort\n"), std::string::npos);
}

TEST(CliWhere, NoByteOfAFileReachesTheTerminalAsAControlCharacter) {
  TestDir dir;
  // Escape, BEL and other control bytes in the name, and control bytes in the content; the
  // explicit length 17 keeps the NUL before "\r\n".
  dir.File(std::string("d/name\x1b]0;x\x07.txt"), std::string("a\x1b[2J wort \x9b" "1m\x00\r\n", 17));
  // An archive member's name is no safer: this one holds ESC [ 2 J and BEL.
  std::filesystem::copy_file(EXTRACT_FIXTURES "/control-name.zip", dir.Path("d/control-name.zip"));
  for (const char* color : {"--color=never", "--color=always"}) {
    const Result r = RunProgram({"--where", color, "-z", "-t", "wort", dir.Path("d")});
    ASSERT_EQ(r.status, 0);
    std::string out = r.out;
    // Take out the program's own colours: what is left must hold no control character.
    for (const char* code : {"\x1b[35m", "\x1b[32m", "\x1b[1;31m", "\x1b[0m"})
      for (size_t at; (at = out.find(code)) != std::string::npos;) out.erase(at, std::strlen(code));
    // After the program's own colour codes are removed, any byte below 0x20 other than newline, or
    // DEL, would reach the terminal raw.
    for (char c : out) EXPECT_FALSE((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7f) << out;
    // 0x9B is no control character in Windows-1252 but "›".
    EXPECT_NE(out.find(":1:a␛[2J wort ›1m␀\n"), std::string::npos) << out;
    // With -z the archive member's line starts with the zip's path, then the separator and the
    // member's name.
    EXPECT_NE(out.find("control-name.zip \xE2\x80\xBA steuer"), std::string::npos) << out;
  }
}

// Direction marks and overrides in a name are shown, not obeyed: "rechnung-\u202Efdp.exe" would
// read as "rechnung-exe.pdf" on a terminal.
TEST(CliWhere, NamesNeverTurnTheLineRound) {
  TestDir dir;
  const std::string override = "rechnung-\xE2\x80\xAE" "fdp.exe";
  dir.File("d/" + override, "ein Wort\n");
  // A name with more direction characters; its file also contains the word.
  dir.File("d/mark-\xE2\x80\x8F\xE2\x81\xA6.txt", "kein Wort\n");
  const std::vector<std::vector<std::string>> runs = {
      {"--where", "-t", "wort", dir.Path("d")}, {"--where", dir.Path("d")}, {"--long", dir.Path("d")}};
  for (const auto& args : runs) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    const Result r = RunProgram(args);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* bidi : {"\xE2\x80\xAE", "\xE2\x80\x8F", "\xE2\x81\xA6"}) EXPECT_EQ(r.out.find(bidi), std::string::npos) << r.out;
    // The two formats replace the override differently: --long with '?', the --where modes with
    // the three bytes in the expected string.
    const std::string shown = args[0] == "--long" ? "rechnung-?fdp.exe" : "rechnung-\xEF\xBF\xBD" "fdp.exe";
    EXPECT_NE(r.out.find(shown), std::string::npos) << r.out;
  }
  // The text of a line is no name: its direction marks stay as they are.
  dir.File("e/rtl.txt", "Wort \xE2\x80\x8F" "x\n");
  const Result text = RunProgram({"--where", "-t", "wort", dir.Path("e")});
  // The direction mark inside the matched line's text reaches the output unchanged.
  EXPECT_NE(text.out.find(":1:Wort \xE2\x80\x8F" "x"), std::string::npos) << text.out;
}

TEST(CliWhere, ContextAndGroups) {
  TestDir dir;
  dir.File("f.txt", "1\nWort 2\n3\n4\n5\n6\nWort 7\n8\n");
  const Result r = RunProgram({"--where", "-C", "1", "-t", "wort", dir.Path()});
  const std::string p = dir.Path("f.txt");
  EXPECT_EQ(r.out, p + "-1-1\n" + p + ":2:Wort 2\n" + p + "-3-3\n--\n" + p + "-6-6\n" + p + ":7:Wort 7\n" + p + "-8-8\n");
  // In hex mode --where gives a byte offset after '@' instead of a line number. The first 0x37
  // byte in f.txt is the '7' of "Wort 7": "1\n" takes 2 bytes, "Wort 2\n" 7, then four 2-byte
  // lines make 17, and "Wort " 5 more, so the offset is 22.
  const Result hex = RunProgram({"--where", "-m", "hex", "-t", "37", dir.Path()});
  EXPECT_EQ(Lines(hex.out)[0].rfind(p + ":@22:", 0), 0u) << hex.out;
}

// Runs the program with a terminal as its standard output and returns what it wrote there.
std::string RunOnTerminal(const std::vector<std::string>& args) {
  int master = -1, slave = -1;
  // Without a pseudo-terminal a fixed text holding no escape byte is returned.
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return "no terminal";
  clitest::Started s = clitest::StartProgram(args, clitest::SigPipe::Default, slave);
  // The parent's copy of the slave end is closed so that, once the program exits, reading the
  // master stops; on Linux that read fails instead of returning 0, which the n > 0 test also ends
  // on.
  close(slave);
  std::string out;
  char buf[4096];
  for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  close(master);
  // The child is reaped only after its output has been drained, so it never waits on a full
  // terminal buffer.
  clitest::FinishProgram(s);
  return out;
}

// Colour appears only on a terminal and only without NO_COLOR; --color=never turns it off,
// --color=always turns it on even into a pipe, and --json ignores it.
TEST(CliWhere, ColourOnATerminalUnlessNoColorAndAlwaysWins) {
  TestDir dir;
  dir.File("f.txt", "ein Wort\n");
  const std::string hit = "\x1b[1;31mWort";
  // NO_COLOR is inherited by the child, so it is cleared first to keep the host environment out of
  // the result, and cleared again afterwards.
  unsetenv("NO_COLOR");
  EXPECT_NE(RunOnTerminal({"--where", "-t", "wort", dir.Path()}).find(hit), std::string::npos);
  // The same run into a pipe instead of a terminal gets no colour.
  EXPECT_EQ(RunProgram({"--where", "-t", "wort", dir.Path()}).out.find('\x1b'), std::string::npos);
  EXPECT_EQ(RunOnTerminal({"--where", "--color=never", "-t", "wort", dir.Path()}).find('\x1b'),
            std::string::npos);
  setenv("NO_COLOR", "1", 1);
  EXPECT_EQ(RunOnTerminal({"--where", "-t", "wort", dir.Path()}).find('\x1b'), std::string::npos);
  EXPECT_NE(RunProgram({"--where", "--color=always", "-t", "wort", dir.Path()}).out.find(hit),
            std::string::npos);
  unsetenv("NO_COLOR");
  // JSON is never coloured.
  EXPECT_EQ(RunOnTerminal({"--json", "--color=always", "-t", "wort", dir.Path()}).find('\x1b'),
            std::string::npos);
}

// A file whose path is longer than one system call takes is listed, and so are its places.
TEST(CliPlaces, APathLongerThanTheLimitGetsItsPlaces) {
  TestDir dir;
  const std::string part(200, 'd');
  // 25 levels of 200-character names make a path of over 5000 bytes, past PATH_MAX, which the
  // assertion below makes sure of.
  const std::string bottom = deeptree::Make(dir.Root(), part, 25, "lang.txt");
  ASSERT_GT(bottom.size(), static_cast<size_t>(PATH_MAX));
  const Result json = RunProgram({"--json", "-t", "deep", dir.Root()});
  const std::vector<QJsonObject> lines = JsonLines(json.out);
  ASSERT_EQ(lines.size(), 1u) << json.out;
  EXPECT_EQ(PathOf(lines[0]), bottom + "/lang.txt");
  EXPECT_EQ(lines[0]["line"].toInt(), 1);
  const Result where = RunProgram({"--where", "-t", "deep", dir.Root()});
  EXPECT_NE(where.out.find("lang.txt:1:"), std::string::npos) << where.out;
  deeptree::Remove(dir.Root(), part);
}

// Each case is an option combination or value the program rejects. Each must exit with status 2,
// print nothing to standard output and give a message on standard error.
TEST(CliPlaces, UsageErrors) {
  TestDir dir;
  const std::string list = dir.File("list.dat", "x");
  const std::vector<std::vector<std::string>> cases = {
      {"--json", "--long", dir.Path()},      {"--where", "-0", dir.Path()},
      {"--json", "--load-list", list},       {"--where", "--load-list", list},
      {"--json", "--where", dir.Path()},     {"-C", "1", dir.Path()},
      {"--where", "-C", "6", dir.Path()},    {"--where", "--color=sometimes", dir.Path()},
  };
  for (const auto& args : cases) {
    std::vector<std::string> full;
    full.insert(full.end(), args.begin(), args.end());
    const Result r = RunProgram(full);
    EXPECT_EQ(r.status, 2) << args[0] << " " << args[1];
    EXPECT_TRUE(r.out.empty());
    EXPECT_FALSE(r.err.empty());
  }
}

}  // namespace

namespace {

// Places inside documents and archives: the keys of --json and the place after the path of --where.
TEST(CliPlaces, DocumentsAndArchivesGiveTheirPlaces) {
  // With -z, the test searches a PDF, a zip holding a tar.gz, a spreadsheet and a plain file. Each
  // JSON record carries the place keys for its kind, and the output must be the same on 1 and 3
  // threads.
  TestDir dir;
  for (const char* name : {"pdf/two-pages.pdf", "nested.zip", "book.xlsx"}) {
    std::filesystem::copy_file(std::string(EXTRACT_FIXTURES "/") + name,
                               dir.Path(std::filesystem::path(name).filename().string()));
  }
  dir.File("brief.txt", "die Rechnung\n");
  const Result plain = RunProgram({"-z", "-t", "rechnung", dir.Root()});
  ASSERT_EQ(plain.status, 0) << plain.err;
  std::string firstOutput;
  for (const char* threads : {"1", "3"}) {
    SCOPED_TRACE(std::string("threads ") + threads);
    const Result r = RunProgram({"--json", "-z", "-j", threads, "-t", "rechnung", dir.Root()});
    ASSERT_EQ(r.status, 0) << r.err;
    if (firstOutput.empty()) firstOutput = r.out;
    else EXPECT_EQ(r.out, firstOutput);
    std::map<std::string, QJsonObject> byName;
    std::vector<std::string> paths;
    for (const QJsonObject& o : JsonLines(r.out)) {
      paths.push_back(PathOf(o));
      // Records are kept by file name, which works because the listing check shows each file has
      // exactly one record.
      byName[std::filesystem::path(PathOf(o)).filename().string()] = o;
    }
    EXPECT_EQ(paths, Lines(plain.out));  // every listed file has one place here
    const QJsonObject pdf = byName["two-pages.pdf"];
    EXPECT_EQ(pdf["page"].toInteger(), 2);
    EXPECT_EQ(pdf["line"].toInteger(), 1);
    // Neither the PDF page hit nor the spreadsheet cell hit has an offset key.
    EXPECT_FALSE(pdf.contains("offset"));
    EXPECT_EQ(pdf["text"].toString(), "Zweite Seite mit Rechnung 2026");
    const QJsonObject zip = byName["nested.zip"];
    // members lists the way in from outside: the tar.gz inside the zip, then the text file inside
    // that.
    EXPECT_EQ(zip["members"].toArray(), QJsonArray({"akten.tar.gz", "brief.txt"}));
    EXPECT_EQ(zip["line"].toInteger(), 2);
    EXPECT_EQ(zip["offset"].toInteger(), 41);
    const QJsonObject sheet = byName["book.xlsx"];
    EXPECT_EQ(sheet["sheet"].toString(), "Kosten");
    EXPECT_EQ(sheet["cell"].toString(), "B12");
    EXPECT_FALSE(sheet.contains("offset"));
    const QJsonObject text = byName["brief.txt"];
    for (const char* key : {"members", "page", "slide", "sheet", "cell"}) EXPECT_FALSE(text.contains(key)) << key;
  }
  const Result where = RunProgram({"--where", "-z", "-t", "rechnung", dir.Root()});
  ASSERT_EQ(where.status, 0) << where.err;
  const std::vector<std::string> lines = Lines(where.out);
  // --where puts the same places after the path: "(page N)", the member chain with separators,
  // "(sheet S, cell C)", or nothing for a plain file.
  for (const std::string expected :
       {dir.Path("two-pages.pdf") + " (page 2):1:Zweite Seite mit Rechnung 2026",
        dir.Path("nested.zip") + " \xE2\x80\xBA akten.tar.gz \xE2\x80\xBA brief.txt:2:anbei die Rechnung Nr. 4711.",
        dir.Path("book.xlsx") + " (sheet Kosten, cell B12):1:Rechnung M\xC3\xBCller", dir.Path("brief.txt") + ":1:die Rechnung"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected << "\n" << where.out;
}

// Concatenates text the given number of times; zero or less gives an empty string.
std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Names of members with umlauts (the zip's UTF-8 flag) and without UTF-8 (base64, as paths),
// and speaker notes, in --json and --where.
TEST(CliPlaces, MemberNamesAndSpeakerNotes) {
  // Each case names a fixture and the search text, gives the JSON key to check and its expected
  // value, and sets the exact suffix --where prints after the file's path.
  struct Case {
    const char* file;
    const char* text;
    const char* key;          // of --json
    QJsonValue value;
    std::string where;        // after the path in --where
  } cases[] = {
      {"utf8-names.zip", "im büro", "members", QJsonArray({"Büro/Übersicht.txt"}),
       " \xE2\x80\xBA B\xC3\xBCro/\xC3\x9C" "bersicht.txt:1:Rechnung im B\xC3\xBCro"},
      {"utf8-names.7z", "büro rechnung im büro", "members", QJsonArray({"Büro/Übersicht.txt"}),
       " \xE2\x80\xBA B\xC3\xBCro/\xC3\x9C" "bersicht.txt:1:" + Repeated("Rechnung im B\xC3\xBCro ", 4)},
      {"raw-name.zip", "roh rechnung roh", "members_base64",
       QJsonArray({QString::fromLatin1(QByteArray("B\x81ro.txt").toBase64())}),
       " \xE2\x80\xBA B\xEF\xBF\xBDro.txt:1:" + Repeated("Rechnung roh ", 4)},
      {"slides.pptx", "sprechernotiz", "notes", true, " (slide 1, notes):1:Sprechernotiz eins"},
  };
  // A fresh folder for each case, so each run finds only the one fixture and gives one record.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TestDir dir;
    std::filesystem::copy_file(std::string(EXTRACT_FIXTURES "/") + c.file, dir.Path(c.file));
    const Result json = RunProgram({"--json", "-z", "-t", c.text, dir.Root()});
    ASSERT_EQ(json.status, 0) << json.err;
    // Even when a member's name is not UTF-8, the whole JSON output must be valid UTF-8, because
    // that name goes into members_base64.
    EXPECT_TRUE(IsUtf8(json.out)) << json.out;
    const std::vector<QJsonObject> objects = JsonLines(json.out);
    ASSERT_EQ(objects.size(), 1u) << json.out;
    // The whole value is compared, e.g. the full member array, or true for the speaker-notes key.
    EXPECT_EQ(objects[0][c.key], c.value) << json.out;
    if (std::string(c.key) == "members_base64") {
      EXPECT_FALSE(objects[0].contains("members"));
    }
    const Result where = RunProgram({"--where", "-z", "-t", c.text, dir.Root()});
    ASSERT_EQ(where.status, 0) << where.err;
    // Exactly one line: the path, its place suffix, the matching line's text and a newline.
    EXPECT_EQ(where.out, dir.Path(c.file) + c.where + "\n");
  }
}

}  // namespace

namespace {

// --unreadable names each document that could not be read with its reason on standard error, and
// with --json writes it into the output where it would have been listed; without it only the
// count is said.
TEST(CliPlaces, UnreadableFilesAreNamedWithTheirReasons) {
  TestDir dir;
  const std::string encrypted = std::string(EXTRACT_FIXTURES) + "/pdf/encrypted.pdf";
  // The encrypted PDF is copied under three names that test escaping: a plain one, one with a line
  // break, and one that is not UTF-8.
  std::filesystem::copy_file(encrypted, dir.Path("Gehaltsabrechnung.pdf"));
  std::filesystem::copy_file(encrypted, dir.Path("zwei\nZeilen.pdf"));
  std::filesystem::copy_file(encrypted, dir.Path("b\xFF.pdf"));  // not UTF-8
  // A PDF without extractable text gives the second reason.
  std::filesystem::copy_file(std::string(EXTRACT_FIXTURES) + "/pdf/no-text.pdf", dir.Path("scan.pdf"));
  dir.File("brief.txt", "die Rechnung\n");
  dir.File("notiz.txt", "nichts\n");
  // The five files that appear in the output: four unreadable ones and the one hit; notiz.txt has
  // no hit and is never named.
  const std::set<std::string> named = {dir.Path("Gehaltsabrechnung.pdf"), dir.Path("zwei\nZeilen.pdf"),
                                       dir.Path("b\xFF.pdf"), dir.Path("scan.pdf"), dir.Path("brief.txt")};
  // The listing order of these files: the walk's.
  const Result all = RunProgram({"-0", dir.Root()});
  ASSERT_EQ(all.status, 0) << all.err;
  std::vector<std::string> walkOrder;
  std::istringstream entries(all.out);
  // The listing is split on NUL, so the name with a line break stays one path.
  for (std::string path; std::getline(entries, path, '\0');)
    if (named.count(path)) walkOrder.push_back(path);
  ASSERT_EQ(walkOrder.size(), named.size());

  // The summary counts the four unreadable files by reason; it is printed with and without
  // --unreadable.
  const std::string summary = "dateisuche-cli: 4 files could not be read: 3 encrypted, 1 without text";
  for (const char* threads : {"1", "3"}) {
    SCOPED_TRACE(std::string("threads ") + threads);
    const Result r = RunProgram({"--unreadable", "--json", "-j", threads, "-t", "rechnung", dir.Root()});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> paths;
    std::map<std::string, std::string> reasons;
    for (const QJsonObject& o : JsonLines(r.out)) {
      paths.push_back(PathOf(o));
      // An unreadable file becomes a record with its reason instead of hit text, at its place in
      // the walk order.
      if (o.contains("unreadable")) reasons[PathOf(o)] = o["unreadable"].toString().toStdString();
      else EXPECT_EQ(o["text"].toString(), "die Rechnung");
    }
    EXPECT_EQ(paths, walkOrder);
    EXPECT_EQ(reasons, (std::map<std::string, std::string>{{dir.Path("Gehaltsabrechnung.pdf"), "encrypted"},
                                                           {dir.Path("zwei\nZeilen.pdf"), "encrypted"},
                                                           {dir.Path("b\xFF.pdf"), "encrypted"},
                                                           {dir.Path("scan.pdf"), "without text"}}));
    // The name that is not UTF-8 must have come as path_base64.
    EXPECT_NE(r.out.find("\"path_base64\":"), std::string::npos);

    // Standard error: one line per file in the same order (a line break in a name quoted), then
    // the count.
    std::vector<std::string> expected;
    for (const std::string& p : walkOrder) {
      if (p == dir.Path("brief.txt")) continue;
      // The name with a line break is quoted as $'...' with the break written as backslash-n, so
      // each line of standard error names one file.
      if (p == dir.Path("zwei\nZeilen.pdf")) expected.push_back("$'" + dir.Path("zwei\\nZeilen.pdf") + "': encrypted");
      else expected.push_back(p + (p == dir.Path("scan.pdf") ? ": without text" : ": encrypted"));
    }
    expected.push_back(summary);
    EXPECT_EQ(Lines(r.err), expected);
  }

  // The plain listing names them too; without --unreadable only the count is said.
  const Result plain = RunProgram({"--unreadable", "-t", "rechnung", dir.Root()});
  // Standard output holds only the hit; standard error holds four reason lines plus the summary,
  // five in all.
  EXPECT_EQ(plain.out, dir.Path("brief.txt") + "\n");
  EXPECT_EQ(Lines(plain.err).size(), 5u);
  const Result quiet = RunProgram({"--json", "-t", "rechnung", dir.Root()});
  // Without --unreadable the JSON holds only the hit, and standard error holds only the summary
  // line.
  EXPECT_EQ(JsonLines(quiet.out).size(), 1u);
  EXPECT_EQ(quiet.err, summary + "\n");
}

}  // namespace
