/*
 * Turns a command line into CliOptions through a table of OptionSpec rows, each pairing a short
 * and a long name with an apply function that checks the value and sets the matching fields.
 * ParseCliOptions walks the arguments in order, looks each option up by name, takes its value from
 * the same argument or the next one, and calls apply; the first error text stops the parse. After
 * the walk it checks the options that cannot be combined and picks the one FOLDER operand.
 * CliUsage returns the help text as one static string.
 */
#include "cli/CliOptions.h"

#include <charconv>
#include <functional>

#include "search/engine/FilterInput.h"

namespace {

// One option: its names, whether it takes a value, and what it does to the options (an error text,
// or empty). New options are new rows.
struct OptionSpec {
  char shortName;  // 0: long form only
  const char* longName;
  // True makes the parser take a value from "--name=value", from "-xvalue", or from the next
  // argument; false makes any attached value an error.
  bool takesValue;
  // Returns an empty string on success, else the message that ParseCliOptions stores as its error
  // and stops on.
  std::function<std::string(CliOptions&, const std::string&)> apply;
};

std::string SetAttributes(CliOptions& o, const std::string& letters) {
  // All four flags are cleared first, so the letters replace the defaults rather than adding to
  // them: "rh" leaves read-only and hidden on and system and archive off, and an empty value
  // leaves all four off.
  o.attrReadOnly = o.attrHidden = o.attrSystem = o.attrArchiv = false;
  for (char c : letters) {
    switch (c) {
      case 'R': case 'r': o.attrReadOnly = true; break;
      case 'H': case 'h': o.attrHidden = true; break;
      case 'S': case 's': o.attrSystem = true; break;
      case 'A': case 'a': o.attrArchiv = true; break;
      // The parse ends on this error, so the flags set by the letters before it are never used.
      default: return "invalid attribute letter '" + std::string(1, c) + "' (use R, H, S, A)";
    }
  }
  return {};
}

std::string SetLimit(CliOptions& o, const std::string& text) {
  long long n = -1;
  // from_chars takes no leading '+' or space; for "-5" it yields -5, which the n < 0 test refuses,
  // and a number beyond long long sets ec and is refused too.
  auto r = std::from_chars(text.data(), text.data() + text.size(), n);
  // Requiring ptr to reach the end refuses trailing text: "12x" parses 12 but fails here. "0"
  // passes and is stored as 0.
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || n < 0)
    return "invalid --limit '" + text + "' (a whole number >= 0)";
  o.limit = n;
  return {};
}

std::string SetThreads(CliOptions& o, const std::string& text) {
  unsigned n = 0;
  // Parsing into unsigned makes from_chars fail on a leading '-', so "-1" is refused as invalid
  // input rather than wrapping around.
  auto r = std::from_chars(text.data(), text.data() + text.size(), n);
  // Accepts 1 to kMaxCliThreads inclusive; 0 is refused here even though from_chars reads it.
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || n < 1 ||
      n > kMaxCliThreads)
    return "invalid --threads '" + text + "' (a whole number from 1 to " +
           std::to_string(kMaxCliThreads) + ")";
  o.threads = n;
  return {};
}

std::string SetDocumentTime(CliOptions& o, const std::string& text) {
  unsigned n = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), n);
  // Same checks as SetThreads, with the bound kMostDocumentSeconds; the value goes into the
  // content settings, not the top-level options.
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || n < 1 || n > kMostDocumentSeconds)
    return "invalid --document-time '" + text + "' (a whole number of seconds from 1 to " +
           std::to_string(kMostDocumentSeconds) + ")";
  o.content.documentSeconds = n;
  return {};
}

std::string SetMode(CliOptions& o, const std::string& name) {
  // An unrecognised name leaves textMode as it was and returns an error.
  std::optional<TextMode> mode = TextModeFromName(name);
  if (!mode) return "invalid --mode '" + name + "' (use text, unicode, hex, ascii)";
  o.textMode = *mode;
  return {};
}

std::string SetColor(CliOptions& o, const std::string& name) {
  // The words are compared exactly, so "Always" or "AUTO" fall through to the error.
  if (name == "auto") o.color = ColorMode::Auto;
  else if (name == "always") o.color = ColorMode::Always;
  else if (name == "never") o.color = ColorMode::Never;
  else return "invalid --color '" + name + "' (use auto, always, never)";
  return {};
}

std::string SetContext(CliOptions& o, const std::string& text) {
  unsigned n = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), n);
  // Unlike --threads, 0 is allowed here; the upper bound is kMaxContextLines. Whether -C is
  // allowed at all is decided later, in ParseCliOptions.
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || n > kMaxContextLines)
    return "invalid -C '" + text + "' (a whole number from 0 to " + std::to_string(kMaxContextLines) + ")";
  o.context = n;
  return {};
}

// --newer and --older: the start of a local day.
std::string SetDay(std::optional<int64_t>& bound, const char* option, const std::string& text) {
  // bound is overwritten even on failure, but the parse stops on the returned error, so that empty
  // value is never acted on.
  bound = LocalDayStart(text);
  if (!bound) return std::string("invalid ") + option + " '" + text + "' (a date such as 2026-12-31 or 31.12.2026)";
  return {};
}

// --min-size and --max-size: bytes, or K, M, G of 1024.
std::string SetSize(std::optional<int64_t>& bound, const char* option, const std::string& text) {
  // ByteSize does the parsing and the K, M, G scaling; an empty result means the text was refused.
  bound = ByteSize(text);
  if (!bound) return std::string("invalid ") + option + " '" + text + "' (a whole number of bytes >= 0, or with K, M, G)";
  return {};
}

// Built once on first use as a function-local static and returned by reference, so the
// std::function objects are not rebuilt on each lookup. Options are applied in command-line order,
// so a later one overrides an earlier one: "--documents --no-documents" ends with documents off,
// and a second --name replaces the first.
const std::vector<OptionSpec>& Options() {
  static const std::vector<OptionSpec> specs = {
      {'n', "name", true,
       [](CliOptions& o, const std::string& v) {
         // The whole value is kept as given; splitting it into patterns at ";" is left to the code
         // that uses it.
         o.patterns = v;
         return std::string();
       }},
      {0, "no-subfolders", false,
       [](CliOptions& o, const std::string&) {
         o.includeSubfolders = false;
         return std::string();
       }},
      {'a', "attributes", true, SetAttributes},
      {'t', "text", true,
       [](CliOptions& o, const std::string& v) {
         o.text = v;
         return std::string();
       }},
      {'m', "mode", true, SetMode},
      {'c', "case-sensitive", false,
       [](CliOptions& o, const std::string&) {
         o.caseSensitive = true;
         return std::string();
       }},
      {0, "documents", false,
       [](CliOptions& o, const std::string&) {
         o.content.documents = true;
         return std::string();
       }},
      {0, "no-documents", false,
       [](CliOptions& o, const std::string&) {
         o.content.documents = false;
         return std::string();
       }},
      {0, "document-time", true, SetDocumentTime},
      {'z', "archives", false,
       [](CliOptions& o, const std::string&) {
         o.content.archives = true;
         return std::string();
       }},
      {0, "no-archives", false,
       [](CliOptions& o, const std::string&) {
         o.content.archives = false;
         return std::string();
       }},
      {0, "limit", true, SetLimit},
      {'j', "threads", true, SetThreads},
      {0, "save-list", true,
       [](CliOptions& o, const std::string& v) {
         // Only "--save-list=" gives an empty value here; a separate empty argument reaches this
         // check too.
         if (v.empty()) return std::string("--save-list needs a file name");
         o.saveList = v;
         return std::string();
       }},
      {0, "load-list", true,
       [](CliOptions& o, const std::string& v) {
         if (v.empty()) return std::string("--load-list needs a file name");
         o.loadList = v;
         return std::string();
       }},
      {'l', "long", false,
       [](CliOptions& o, const std::string&) {
         o.longFormat = true;
         return std::string();
       }},
      {'0', "null", false,
       [](CliOptions& o, const std::string&) {
         o.nullSeparated = true;
         return std::string();
       }},
      {0, "json", false,
       [](CliOptions& o, const std::string&) {
         o.json = true;
         return std::string();
       }},
      {0, "where", false,
       [](CliOptions& o, const std::string&) {
         o.where = true;
         return std::string();
       }},
      {0, "unreadable", false,
       [](CliOptions& o, const std::string&) {
         o.unreadable = true;
         return std::string();
       }},
      {0, "color", true, SetColor},
      {'C', "context", true, SetContext},
      {0, "newer", true,
       [](CliOptions& o, const std::string& v) { return SetDay(o.filter.changedFrom, "--newer", v); }},
      {0, "older", true,
       [](CliOptions& o, const std::string& v) { return SetDay(o.filter.changedBefore, "--older", v); }},
      {0, "min-size", true,
       [](CliOptions& o, const std::string& v) { return SetSize(o.filter.minSize, "--min-size", v); }},
      {0, "max-size", true,
       [](CliOptions& o, const std::string& v) { return SetSize(o.filter.maxSize, "--max-size", v); }},
      {0, "skip", true,
       [](CliOptions& o, const std::string& v) {
         // The pattern list is handed to the filter, which keeps it; no error is possible from
         // this option.
         o.filter.SetSkipFolders(v);
         return std::string();
       }},
      {0, "no-index", false,
       [](CliOptions& o, const std::string&) {
         o.useIndex = false;
         return std::string();
       }},
      {0, "index-clear", false,
       [](CliOptions& o, const std::string&) {
         o.clearIndex = true;
         return std::string();
       }},
      {'h', "help", false,
       [](CliOptions& o, const std::string&) {
         o.help = true;
         return std::string();
       }},
  };
  return specs;
}

const OptionSpec* FindLong(const std::string& name) {
  // Linear search with an exact, case-sensitive comparison; the first row with that long name
  // wins.
  for (const auto& s : Options())
    if (name == s.longName) return &s;
  return nullptr;
}

const OptionSpec* FindShort(char c) {
  for (const auto& s : Options())
    if (s.shortName != 0 && s.shortName == c) return &s;
  return nullptr;
}

}  // namespace

CliParseResult ParseCliOptions(const std::vector<std::string>& args) {
  CliParseResult r;
  std::vector<std::string> operands;
  bool walkOptions = false;  // an option that only makes sense when a folder is read
  // Stores the message and returns a copy of r, so each error path ends the parse with the options
  // gathered so far and a non-empty error.
  auto fail = [&r](std::string text) {
    r.error = std::move(text);
    return r;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Everything after "--" counts as operands, even arguments that start with '-', so a folder
    // named "-x" can be given as "-- -x".
    if (a == "--") {
      operands.insert(operands.end(), args.begin() + static_cast<long>(i) + 1, args.end());
      break;
    }
    const OptionSpec* spec = nullptr;
    std::string value;
    bool hasValue = false;
    std::string shown = a;
    // The size test keeps a bare "--" (handled above) out of this branch; "--=x" gives an empty
    // name and fails as an unknown option.
    if (a.size() > 2 && a[0] == '-' && a[1] == '-') {
      size_t eq = a.find('=');
      // For "--limit=10" eq is 7, so the name is the 5 characters "limit" and the value is "10";
      // "--limit=" gives an empty value that still counts as present.
      std::string name = a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
      // Error texts show only the option's name, not the "=value" part.
      shown = "--" + name;
      spec = FindLong(name);
      if (!spec) return fail("unknown option '" + shown + "' (see --help)");
      if (eq != std::string::npos) {
        if (!spec->takesValue) return fail("option '" + shown + "' takes no value");
        value = a.substr(eq + 1);
        hasValue = true;
      }
    } else if (a.size() > 1 && a[0] == '-') {
      spec = FindShort(a[1]);
      shown = a.substr(0, 2);
      if (!spec) return fail("unknown option '" + shown + "' (see --help)");
      // Short options are not bundled: "-nfoo" is -n with value "foo", but "-lz" fails because -l
      // takes no value.
      if (a.size() > 2) {
        if (!spec->takesValue) return fail("option '" + shown + "' takes no value");
        value = a.substr(2);
        hasValue = true;
      }
    } else {
      operands.push_back(a);
      continue;
    }
    if (spec->takesValue && !hasValue) {
      // The next argument is taken as the value whatever it looks like, so "-t -x" searches for
      // the text "-x".
      if (i + 1 >= args.size()) return fail("option '" + shown + "' needs a value");
      value = args[++i];
    }
    std::string error = spec->apply(r.options, value);
    if (!error.empty()) return fail(error);
    // Every option except these five marks the command as one that reads a folder; that flag
    // refuses them alongside --load-list and keeps --index-clear from standing alone.
    std::string longName = spec->longName;
    if (longName != "load-list" && longName != "help" && longName != "long" && longName != "null" &&
        longName != "index-clear")
      walkOptions = true;
  }
  // --help returns before any other check, so "--help" with no FOLDER, or with conflicting
  // options, still succeeds.
  if (r.options.help) return r;
  const CliOptions& o = r.options;
  if (o.json && o.where) return fail("--json and --where cannot be combined");
  // --json and --where each rule out the path formats and list loading; the message names
  // whichever of the two was given.
  if ((o.json || o.where) && (o.longFormat || o.nullSeparated || !o.loadList.empty()))
    return fail(std::string(o.json ? "--json" : "--where") + " cannot be combined with --long, --null or --load-list");
  // Tests context for truth, so -C is refused unless --where was given too.
  if (o.context && !o.where) return fail("-C needs --where");
  // A list load reads no folder, so it returns without setting folder and only --long, --null and
  // --index-clear may accompany it.
  if (!r.options.loadList.empty()) {
    if (!operands.empty() || walkOptions)
      return fail("--load-list takes no folder and no other options than --long and --null");
    return r;
  }
  // --index-clear alone only empties the index.
  if (operands.empty() && o.clearIndex && !walkOptions) return r;
  if (operands.empty()) return fail("missing FOLDER (see --help)");
  // Only the second operand is named, even when more are given.
  if (operands.size() > 1) return fail("more than one FOLDER given: '" + operands[1] + "'");
  // An empty argument such as "" counts as an operand and is refused here rather than being
  // searched as the current folder.
  if (operands[0].empty()) return fail("FOLDER is empty");
  r.options.folder = operands[0];
  return r;
}

// The returned pointer is to a string literal, so it stays valid for the whole run and must not be
// freed.
const char* CliUsage() {
  return "Usage:\n"
         "  dateisuche-cli [OPTIONS] FOLDER\n"
         "    -n, --name PATTERNS      name patterns separated by \";\" (default *.*)\n"
         "        --no-subfolders      read FOLDER only (default: with all subfolders)\n"
         "    -a, --attributes LETTERS which of R, H, S, A entries may be delivered (default RHSA: all)\n"
         "        --limit N            stop after N entries (default: no limit)\n"
         "        --newer DATE         only files changed at or after 00:00 local time of DATE\n"
         "        --older DATE         only files changed before 00:00 local time of DATE\n"
         "                             DATE: 2026-12-31 or 31.12.2026\n"
         "        --min-size N         only files of at least N bytes; N may end with K, M or G\n"
         "                             (1K = 1024 bytes)\n"
         "        --max-size N         only files of at most N bytes (K, M, G alike)\n"
         "        --skip PATTERNS      folders not to enter nor list: name patterns separated by \";\",\n"
         "                             matched against a folder's own name (.git;node_modules;.cache)\n"
         "        --save-list FILE     also write the files found as a file list file\n"
         "    -t, --text TEXT          contained text; without it no file is opened\n"
         "    -m, --mode MODE          how TEXT is read: text (default), unicode, hex, ascii\n"
         "    -c, --case-sensitive     exact comparison (default: case-insensitive)\n"
         "        --documents          look for TEXT in the text of documents too: PDF, OpenDocument,\n"
         "                             Office Open XML, EPUB, RTF (default)\n"
         "        --no-documents       only in the bytes of documents\n"
         "        --document-time SECONDS\n"
         "                             the processor time one document may take to read, 1 to 3600\n"
         "                             (default 30); beyond it the document counts as timed out\n"
         "    -z, --archives           look for TEXT in the members of archives too: zip, tar, 7z, ar\n"
         "                             (.deb) and gz, bz2, xz, zst files\n"
         "        --no-archives        only in the bytes of archives (default)\n"
         "    -j, --threads N          test files on at most N threads, 1 to 256 (default: the\n"
         "                             processors this process may use, up to 16 while files come\n"
         "                             from the disk; 1: one after another)\n"
         "    -l, --long               instead of the path the six cells of the result list: name,\n"
         "                             folder, size, type, time, attributes (tab-separated)\n"
         "    -0, --null               end each path with a NUL byte instead of a line break (with\n"
         "                             --long: end each record with NUL), for xargs -0 and the like\n"
         "        --json               the places of the hits as JSON Lines (see below)\n"
         "        --where              the places of the hits as PATH:LINE:TEXT, for people\n"
         "        --color WHEN         colour hits, paths and lines of --where: auto (default: on a\n"
         "                             terminal, unless NO_COLOR is set), always, never\n"
         "    -C, --context N          with --where: N lines (0 to 5) before and after each hit line\n"
         "        --unreadable         name each document or archive that cannot be read with its\n"
         "                             reason, as PATH: REASON on standard error (see below)\n"
         "        --no-index           search without the index of extracted text (see below)\n"
         "        --index-clear        empty the index first; without FOLDER only that\n"
         "  dateisuche-cli --load-list FILE [--long] [--null]\n"
         "                             --long: each record's path, stored time and size in bytes\n"
         "\n"
         "Prints one line per entry in the order the folder walk finds them (folders end with \"/\"),\n"
         "also when files are tested side by side.\n"
         "With a TEXT only files that contain it are printed, no folders. TEXT may hold any character;\n"
         "by its mode it is read as:\n"
         "  text        the text in every form a file may hold it: Windows-1252 (when that has every\n"
         "              character of TEXT, or without -c a case variant of it, as ß for ẞ),\n"
         "              UTF-8 composed and UTF-8 decomposed. Without -c letter case is folded in each\n"
         "              form, one letter for one (\"ß\" never matches \"ss\"):\n"
         "              -t größe finds Größe and GRÖßE in all three forms, not GROSSE.\n"
         "              A TEXT that is not UTF-8 is searched as its own bytes.\n"
         "  unicode     its 16-bit little-endian form (UTF-16LE), case folded alike without -c\n"
         "  hex, ascii  a \";\"-separated list of byte values, hexadecimal or decimal; every character\n"
         "              counts. A list without a valid byte tests no content.\n"
         "A document or an archive is listed when its bytes hold TEXT, or its text or a member\n"
         "does; the text of documents is searched in its composed UTF-8 form (text and unicode alike),\n"
         "hex and ascii search bytes only (of the file and of each member). A document or archive\n"
         "that cannot be read is counted by reason in one line on standard error; with --unreadable\n"
         "each one is named before it, as PATH: REASON (encrypted, without text, damaged, too large,\n"
         "timed out, helper crashed; a PATH with control characters quoted as $'a\\nb'), and with\n"
         "--json also written to standard output in the listing order, as {\"path\": ..., \"unreadable\":\n"
         "REASON}. These are no entries: they count neither for --limit nor for the exit status.\n"
         "Times and sizes are each entry's own (a link's, not its target's); they filter files,\n"
         "links and other entries, never folders: every folder is still entered (an old folder may\n"
         "hold new files) and still listed without TEXT. FOLDER itself is never skipped. Examples:\n"
         "  dateisuche-cli --newer 2026-12-01 --min-size 1M --skip \".git;node_modules\" ~/Projekte\n"
         "  dateisuche-cli -n \"*.pdf\" --older 01.01.2025 --max-size 100K ~/Dokumente\n"
         "A name pattern without * or ? matches that name only; when nothing is found by name, a\n"
         "hint on standard error suggests the pattern with * around it.\n"
         "With --long a tab, line break or other control character inside a field prints as \"?\", and\n"
         "so do the marks and overrides that change the direction of text.\n"
         "\n"
         "--json prints one JSON object per line of text that holds a hit, in the listing order:\n"
         "  {\"path\": ..., \"line\": 12, \"offset\": 4711, \"text\": ..., \"hits\": [[s, e], ...]}\n"
         "  path: UTF-8 (\"path_base64\" for a path that is not UTF-8); line: 1-based, lines end at LF in\n"
         "  the form the hit was found in (a CR before it is no part of the text); offset: the byte\n"
         "  offset of the line's first hit in the file; text: the line as UTF-8 (control characters as\n"
         "  pictures such as \"\xe2\x90\x9b\", cut around the hits with \"\xe2\x80\xa6\" beyond 1000 characters); hits:\n"
         "  [start, end) byte offsets in text. A line with very many hits may come as several objects.\n"
         "  hex and ascii: one object per hit with \"offset\" and \"hex\" (16 bytes either side).\n"
         "  Without TEXT: one object per entry, {\"path\": ...}, with \"type\": \"folder\" for folders.\n"
         "  A document whose text holds a hit gets the places of its text (its bytes' places only\n"
         "  where its text has none), an archive whose own bytes hold no hit those of its members:\n"
         "  an object adds \"members\" (member paths, outermost first; \"members_base64\" when one is\n"
         "  not UTF-8), \"page\" (PDF), \"slide\", \"notes\": true (speaker notes), \"sheet\" and\n"
         "  \"cell\" where they apply; line counts within that page, slide, sheet or member; text of\n"
         "  a document has no offset, a member's bytes have their offset within the member.\n"
         "--where prints PATH:LINE:TEXT per hit line (PATH:@OFFSET:HEX for hex and ascii), context\n"
         "  lines as PATH-LINE-TEXT; no byte of a file reaches the terminal as a control character,\n"
         "  and direction marks and overrides in names show as \"\xef\xbf\xbd\".\n"
         "  Inside a document or an archive PATH is followed by its place: \" \xe2\x80\xba MEMBER\" per member,\n"
         "  then \" (page N)\", \" (slide N)\", \" (slide N, notes)\" or \" (sheet NAME, cell B12)\",\n"
         "  for example briefe.zip \xe2\x80\xba 2026/mahnung.txt:2:TEXT and rechnung.pdf (page 3):1:TEXT.\n"
         "The text of the documents and archives a search reads is kept in an index\n"
         "($XDG_CACHE_HOME/dateisuche, else ~/.cache/dateisuche; as private as the documents), and a\n"
         "file unchanged since (device, inode, size, times) is searched there instead of being read\n"
         "again. The answer is the same with and without it.\n"
         "Exit status:\n"
         "  0  at least one entry was printed\n"
         "  1  none was printed (also for a FOLDER that does not exist, with a message)\n"
         "  2  a usage error; a list file that cannot be read, or that cannot or may not be written\n"
         "     (nothing is changed); the output cannot be written, also when its reader went away\n"
         "     (a closed pipe ends the run at once, without a message)\n";
}
