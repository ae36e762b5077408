// Fuzz target for the INI reader and writer. An input is "section \x01 key \x01 value \xFF file
// bytes" (missing parts are empty). Every read must stay within its buffer; a write that is
// accepted must read back as written and must not add section lines beyond its own.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/IniProfile.h"
#include "support/ini/IniSplit.h"
#include "support/ini/IniStorage.h"

namespace {

// Aborts instead of returning, so the fuzzer keeps the input that broke the rule.
void Check(bool ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "INI fuzz check failed: %s\n", what);
    abort();
  }
}

// Returns the file's bytes exactly, so a read that rewrote the file shows up as a difference.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Number of lines and of lines that read as section headers.
void CountLines(const std::string& text, size_t& lines, size_t& headers) {
  // A BOM is dropped only on the first line, and text after a NUL is ignored. A line counts as a
  // header when its first non-blank character is '['. A final newline adds no empty line: "a\n"
  // counts 1.
  lines = headers = 0;
  size_t start = 0;
  bool first = true;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (first && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    first = false;
    line = line.substr(0, line.find('\0'));
    size_t b = line.find_first_not_of(" \t\r\v\f");
    ++lines;
    if (b != std::string::npos && line[b] == '[') ++headers;
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
}

// What reading gives back for a written value: blanks trimmed, matching quotes removed.
std::string AsRead(std::string v) {
  // For example, "  'x' " trims to "'x'" and then becomes "x". A lone quote, or quotes that differ
  // at the two ends, stay as they are.
  size_t b = v.find_first_not_of(" \t\r\v\f");
  if (b == std::string::npos) return {};
  v = v.substr(b, v.find_last_not_of(" \t\r\v\f") - b + 1);
  if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) v = v.substr(1, v.size() - 2);
  return v;
}

const std::string& WorkFile() {
  // The folder is per process so that parallel fuzz jobs do not share the file. It is placed in
  // memory-backed /dev/shm when that exists.
  static const std::string file = [] {
    std::string dir = (std::filesystem::exists("/dev/shm") ? std::string("/dev/shm") : std::filesystem::temp_directory_path().string()) +
                      "/ini-fuzz-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    return dir + "/t.ini";
  }();
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  // For example, "s\x01k\x01v\xFFdata" gives section "s", key "k", value "v" and file "data".
  // Without an 0xFF byte, the file is empty.
  size_t cut = input.find('\xFF');
  std::string control = input.substr(0, cut);
  std::string content = cut == std::string::npos ? std::string() : input.substr(cut + 1);
  std::string parts[3];
  // When a separator is missing, start moves past the end, so the later parts stay empty. A fourth
  // field is cut off at its separator.
  for (size_t i = 0, start = 0; i < 3 && start <= control.size(); ++i) {
    size_t sep = control.find('\x01', start);
    parts[i] = control.substr(start, sep == std::string::npos ? std::string::npos : sep - start);
    start = sep == std::string::npos ? control.size() + 1 : sep + 1;
  }
  const std::string& section = parts[0];
  const std::string& key = parts[1];
  const std::string& value = parts[2];

  const std::string& file = WorkFile();
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
  }

  std::string out;
  // A buffer size of 4096 leaves room for a terminator, so at most 4095 characters come back. With
  // size 7 the limit is 6.
  uint32_t n = platform::GetProfileString(section, key, "", out, 4096, file);
  Check(n == out.size() && n <= 4095, "value within its buffer");
  n = platform::GetProfileString(section, key, "", out, 7, file);
  Check(n == out.size() && n <= 6, "value within a small buffer");
  n = platform::GetProfileSection(section, out, 32767, file);
  Check(n < 32767 && out.size() >= n, "section within its buffer");
  n = platform::GetProfileSection(section, out, 16, file);
  Check(n <= 15 && out.size() >= n, "section within a small buffer");

  std::vector<std::string> items;
  int32_t count = SplitNullList(ReadIniSection(file, section), items);
  // The split must yield exactly one item more than the count it returns.
  Check(count >= 0 && items.size() == static_cast<size_t>(count) + 1, "split count");
  IniKeyValue pair;
  for (const std::string& item : items) SplitKeyValue(item, pair);
  SplitNullList(ReadIniFileSection(file, section), items);

  Check(Slurp(file) == content, "reading changed the file");

  size_t linesBefore, headersBefore;
  CountLines(content, linesBefore, headersBefore);
  // A new section may add its header line and the key's line, so at most one more header and two
  // more lines. An existing key may be replaced in place. A write of std::nullopt follows, and its
  // result is not checked.
  if (platform::WriteProfileString(section, key, value, file)) {
    std::string after = Slurp(file);
    size_t lines, headers;
    CountLines(after, lines, headers);
    Check(headers == headersBefore || headers == headersBefore + 1, "a write added sections");
    Check(lines >= linesBefore && lines <= linesBefore + 2, "a write added lines");
    n = platform::GetProfileString(section, key, "", out, 4096, file);
    Check(out == AsRead(value).substr(0, 4095), "written value reads back");
    platform::WriteProfileString(section, key, std::nullopt, file);
  }
  return 0;
}
