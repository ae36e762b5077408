#pragma once
// The options of dateisuche-cli as a small value type, and their parser.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dirreader/EntryFilter.h"
#include "search/engine/SearchCriteria.h"

// --color: whether --where colours hits, paths and lines.
enum class ColorMode : uint8_t { Auto, Always, Never };

struct CliOptions {
  std::string folder;             // the folder to read
  std::string patterns = "*.*";   // name patterns separated by ";"
  bool includeSubfolders = true;
  bool attrReadOnly = true;       // which entries may be delivered: R, H, S, A
  bool attrHidden = true;
  bool attrSystem = true;
  bool attrArchiv = true;
  std::optional<long long> limit; // stop after this many printed entries
  std::string saveList;           // also write the files found as a file list file
  std::string loadList;           // print the paths of a file list file instead of reading a folder
  std::optional<std::string> text;  // contained text, UTF-8 as given
  TextMode textMode = TextMode::Normal;
  bool caseSensitive = false;
  ContentOptions content;         // --documents/--no-documents, -z/--archives/--no-archives,
                                  // --document-time
  // -j: threads that test the contents (1: the walk's own thread); default: the processors the
  // process may use.
  std::optional<unsigned> threads;
  bool longFormat = false;        // -l: the six cells of the result list instead of the path
  bool nullSeparated = false;     // -0: each path (or --long record) ends with NUL, not a line break
  bool json = false;               // --json: the places of the hits as JSON Lines
  bool where = false;              // --where: the places as PATH:LINE:TEXT
  ColorMode color = ColorMode::Auto;
  std::optional<unsigned> context; // -C: lines around each hit line, with --where
  bool unreadable = false;         // --unreadable: each document or archive that cannot be read
  dirreader::EntryFilter filter;   // --newer, --older, --min-size, --max-size, --skip
  bool useIndex = true;            // --no-index: search without the index of extracted text
  bool clearIndex = false;         // --index-clear: empty the index first (alone: only that)
  bool help = false;
};

struct CliParseResult {
  CliOptions options;
  std::string error;  // one line; empty when the command line is valid
  bool Ok() const { return error.empty(); }
};

// Parses the arguments after the program name. "-n X", "-nX", "--name X" and "--name=X" are
// accepted alike; "--" ends the options.
CliParseResult ParseCliOptions(const std::vector<std::string>& args);

// The most lines of context -C takes.
constexpr unsigned kMaxContextLines = 5;

// The most threads -j takes.
constexpr unsigned kMaxCliThreads = 256;

// The usage text printed by --help.
const char* CliUsage();
