// make-corpus: writes a deterministic tree of folders and files for benchmarks. The same options
// and seed always give the same names, sizes, contents and times.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Printed for -h or --help, after which the program exits with status 0; the summary format it
// describes matches the printf at the end of main.
const char* const kUsage =
    "Usage: make-corpus --out DIR [OPTIONS]\n"
    "Writes a deterministic folder tree for benchmarks. DIR must not exist or be empty.\n"
    "\n"
    "Tree:\n"
    "  --files N            number of files (default 60000)\n"
    "  --folders N          number of folders, DIR included (default 4000)\n"
    "  --seed N             seed of every random choice (default 1)\n"
    "File sizes (SIZE takes the suffixes K, M, G = 1024, 1024^2, 1024^3):\n"
    "  --avg-size SIZE      mean file size (default 2K; 10K gives a tree of about 600 MB)\n"
    "  --max-size SIZE      largest file (default 64 times the mean)\n"
    "  --size-dist KIND     exp (default: many small, few large), uniform (0 to twice the mean)\n"
    "                       or fixed (every file has the mean size)\n"
    "Needle (a text that a content search can look for):\n"
    "  --needle TEXT        the text; it must not occur in the filler text (lower-case words\n"
    "                       and blanks), so give it a digit, an upper-case letter or a '-'\n"
    "  --needle-percent P   percentage of the files that hold it once (default 0; decimals\n"
    "                       allowed); its place in each file is fixed by the seed\n"
    "  --list-needles FILE  write the paths (relative to DIR) of the files that hold it\n"
    "Big files (in DIR itself, named big-N.dat):\n"
    "  --big-files K        number of big files (default 0)\n"
    "  --big-size SIZE      size of each (default 500M); the needle, if given, lies 4K before\n"
    "                       the end\n"
    "Other:\n"
    "  --quiet              print only the summary\n"
    "  -h, --help           this text\n"
    "\n"
    "Names: about 1 in 50 files and 1 in 100 folders is hidden (starts with '.'); extensions\n"
    ".txt (20%), .TXT (1%), .md, .c, .h, .log, .json, .dat, .bin and none. Every file's\n"
    "modification time is 2024-01-01 00:00 UTC plus its number in minutes.\n"
    "The summary on standard output: folders=, files=, bytes=, txt_files=, needle_files=,\n"
    "big_files= (txt_files counts the names that match *.txt without regard to case).\n";

// Settings from the command line. Parse fills them, then main reads them without changing them.
struct Options {
  std::string out;
  long long files = 60000;
  long long folders = 4000;
  uint64_t seed = 1;
  long long avgSize = 2048;
  // A value of -1 means no size was given; Parse replaces it with 64 times avgSize once all
  // options are read, so the order of --avg-size and --max-size does not matter.
  long long maxSize = -1;
  std::string sizeDist = "exp";
  std::string needle;
  double needlePercent = 0;
  std::string listNeedles;
  long long bigFiles = 0;
  long long bigSize = 500LL << 20;
  bool quiet = false;
};

// Every error ends the program with status 2. A tree that was partly written stays on disk.
[[noreturn]] void Fail(const std::string& text) {
  std::fprintf(stderr, "make-corpus: %s\n", text.c_str());
  std::exit(2);
}

// Reads a possibly fractional number with an optional one-letter suffix. For example, "2.5M" gives
// 2.5 × 1048576 = 2621440, and any fraction of a byte is cut off. Anything after the suffix, or
// any other suffix, is rejected.
long long ParseSize(const std::string& name, const std::string& text) {
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || errno || v < 0) Fail("invalid " + name + " '" + text + "'");
  std::string suffix(end);
  double unit = 1;
  if (suffix == "K" || suffix == "k") unit = 1024;
  else if (suffix == "M" || suffix == "m") unit = 1024.0 * 1024;
  else if (suffix == "G" || suffix == "g") unit = 1024.0 * 1024 * 1024;
  else if (!suffix.empty()) Fail("invalid " + name + " '" + text + "'");
  return static_cast<long long>(v * unit);
}

// Accepts only a whole decimal number with nothing after it; errno catches values out of range for
// long long.
long long ParseCount(const std::string& name, const std::string& text) {
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (end == text.c_str() || *end || errno || v < 0) Fail("invalid " + name + " '" + text + "'");
  return v;
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Consumes the next argument as this option's value by advancing i, so the loop skips it.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Fail(a + " needs a value");
      return argv[++i];
    };
    if (a == "-h" || a == "--help") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else if (a == "--out") o.out = value();
    else if (a == "--files") o.files = ParseCount(a, value());
    else if (a == "--folders") o.folders = ParseCount(a, value());
    else if (a == "--seed") o.seed = static_cast<uint64_t>(ParseCount(a, value()));
    else if (a == "--avg-size") o.avgSize = ParseSize(a, value());
    else if (a == "--max-size") o.maxSize = ParseSize(a, value());
    else if (a == "--size-dist") o.sizeDist = value();
    else if (a == "--needle") o.needle = value();
    else if (a == "--needle-percent") {
      std::string v = value();
      char* end = nullptr;
      o.needlePercent = std::strtod(v.c_str(), &end);
      if (end == v.c_str() || *end || o.needlePercent < 0 || o.needlePercent > 100)
        Fail("invalid --needle-percent '" + v + "' (0 to 100)");
    } else if (a == "--list-needles") o.listNeedles = value();
    else if (a == "--big-files") o.bigFiles = ParseCount(a, value());
    else if (a == "--big-size") o.bigSize = ParseSize(a, value());
    else if (a == "--quiet") o.quiet = true;
    else Fail("unknown option '" + a + "' (see --help)");
  }
  // Checks that need every option to have been read, so they run after the loop.
  if (o.out.empty()) Fail("--out DIR is required (see --help)");
  if (o.folders < 1) Fail("--folders must be at least 1");
  if (o.maxSize < 0) o.maxSize = o.avgSize * 64;
  if (o.sizeDist != "exp" && o.sizeDist != "uniform" && o.sizeDist != "fixed")
    Fail("--size-dist must be exp, uniform or fixed");
  if (o.needlePercent > 0 && o.needle.empty()) Fail("--needle-percent needs --needle");
  return o;
}

// splitmix64: small, fast and the same everywhere.
class Random {
 public:
  explicit Random(uint64_t seed) : m_state(seed) {}
  // Each call steps the state by a fixed constant and mixes the result, so one seed always gives
  // one sequence.
  uint64_t Next() {
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Returns a value in [0, n), or 0 when n is 0.
  uint64_t Below(uint64_t n) { return n ? Next() % n : 0; }
  // Keeps the top 53 bits and divides by 2^53, so the result lies in [0, 1) and is never 1.
  double Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }

 private:
  uint64_t m_state;
};

const char* const kWords[] = {
    "haus", "baum", "datei", "ordner", "suche", "text", "wort", "zeile", "liste", "fenster",
    "knopf", "menue", "bild", "daten", "wert", "zahl", "name", "pfad", "inhalt", "tabelle",
    "report", "budget", "notes", "draft", "final", "backup", "archive", "project", "config",
    "source", "module", "test", "build", "release", "alpha", "beta", "gamma", "delta", "omega",
    "rechnung", "brief", "angebot", "vertrag", "protokoll", "termin", "kunde", "lager", "preis"};
// Word count derived from the array, so words can be added without changing other code.
constexpr size_t kWordCount = sizeof kWords / sizeof kWords[0];

struct Extension {
  const char* text;
  int weight;  // per mille
};
// The weights add up to 1000, so a draw below 1000 in main always lands on one entry; the final ""
// entry means no extension.
const Extension kExtensions[] = {{".txt", 200}, {".TXT", 10}, {".md", 100}, {".c", 150},
                                 {".h", 100},   {".log", 100}, {".json", 100}, {".dat", 90},
                                 {".bin", 100}, {"", 50}};

// Builds one 1 MiB block of lower-case words separated by blanks. A line end goes after a word
// once the line passes 70 characters. Every file is cut from this block, read cyclically.
std::string FillerBlock(Random& rng) {
  std::string block;
  const size_t size = 1 << 20;
  block.reserve(size + 64);
  size_t line = 0;
  while (block.size() < size) {
    const char* w = kWords[rng.Below(kWordCount)];
    block += w;
    line += std::strlen(w) + 1;
    if (line > 70) {
      block += '\n';
      line = 0;
    } else {
      block += ' ';
    }
  }
  // The last word may overshoot the size, hence the reserve slack; it is cut off here.
  block.resize(size);
  return block;
}

// Lower-cases both strings, so a needle that differs from the filler only in case still counts as
// found.
bool ContainsNoCase(const std::string& hay, const std::string& needle) {
  auto lower = [](unsigned char c) { return static_cast<char>(std::tolower(c)); };
  std::string h(hay.size(), ' '), n(needle.size(), ' ');
  std::transform(hay.begin(), hay.end(), h.begin(), lower);
  std::transform(needle.begin(), needle.end(), n.begin(), lower);
  return h.find(n) != std::string::npos;
}

// Writes size bytes of the block, starting at offset start modulo the block size and wrapping at
// its end, in chunks of at most 1 MiB. needlePos is an absolute offset in the file, or negative
// for no needle.
void WriteFile(const std::string& path, const std::string& block, uint64_t start, long long size,
               const std::string& needle, long long needlePos, long long mtime) {
  // O_EXCL makes the call fail if the path already exists.
  int fd = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
  if (fd < 0) Fail("cannot create " + path + ": " + std::strerror(errno));
  std::string chunk;
  long long done = 0;
  uint64_t pos = start % block.size();
  while (done < size) {
    size_t take = static_cast<size_t>(std::min<long long>(size - done, 1 << 20));
    chunk.clear();
    while (chunk.size() < take) {
      size_t n = std::min(take - chunk.size(), block.size() - pos);
      chunk.append(block, pos, n);
      pos = (pos + n) % block.size();
    }
    // The needle, where it falls into this chunk.
    if (needlePos >= 0) {
      // Each needle byte is placed by its absolute file offset. A needle that straddles two chunks
      // gets its first bytes in one chunk and the rest in the next.
      for (size_t k = 0; k < needle.size(); ++k) {
        long long at = needlePos + static_cast<long long>(k) - done;
        if (at >= 0 && at < static_cast<long long>(take)) chunk[static_cast<size_t>(at)] = needle[k];
      }
    }
    size_t off = 0;
    while (off < chunk.size()) {
      // write may take fewer bytes than asked, so the loop resumes at off; a call interrupted by a
      // signal is retried.
      ssize_t n = write(fd, chunk.data() + off, chunk.size() - off);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) Fail("cannot write " + path + ": " + std::strerror(errno));
      off += static_cast<size_t>(n);
    }
    done += static_cast<long long>(take);
  }
  // Sets both the access time and the modification time.
  struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
  futimens(fd, times);
  if (close(fd) != 0) Fail("cannot write " + path);
}

// Example: hidden, "text", '-', 42, ".md" gives ".text-42.md". The number keeps every name unique.
std::string MakeName(bool hidden, const char* word, char sep, long long number, const char* ext) {
  std::string name;
  if (hidden) name.push_back('.');
  name.append(word).push_back(sep);
  name.append(std::to_string(number)).append(ext);
  return name;
}

// Compares the last four characters without regard to case, so ".TXT" names count too.
bool MatchesTxt(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ext = name.substr(name.size() - 4);
  for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".txt";
}

}  // namespace

int main(int argc, char** argv) {
  Options o = Parse(argc, argv);

  // An existing folder is accepted only if rmdir succeeds, which it does only when the folder is
  // empty; it is then made again.
  if (mkdir(o.out.c_str(), 0755) != 0) {
    if (errno != EEXIST) Fail("cannot create " + o.out + ": " + std::strerror(errno));
    if (rmdir(o.out.c_str()) != 0) Fail(o.out + " exists and is not empty");
    if (mkdir(o.out.c_str(), 0755) != 0) Fail("cannot create " + o.out);
  }

  Random rng(o.seed);
  // The block is drawn first from the seeded generator, so every later draw depends on the seed
  // alone.
  const std::string block = FillerBlock(rng);
  if (!o.needle.empty()) {
    // Files wrap from the end of the block to its start, so the check appends the block's first
    // needle.size() bytes to cover a needle that could form across that seam.
    std::string wrapped = block + block.substr(0, std::min(block.size(), o.needle.size()));
    if (ContainsNoCase(wrapped, o.needle)) Fail("the needle occurs in the filler text; choose another");
  }

  // Folders: each below an earlier one, mostly near the last ones made, at most 12 levels deep.
  std::vector<std::string> folders{o.out};
  // depth[k] is the nesting level of folders[k], with the output folder at 0.
  std::vector<int> depth{0};
  for (long long i = 1; i < o.folders; ++i) {
    size_t parent;
    // In one case out of four the parent is any earlier folder; otherwise it is one of the last up
    // to 8 made. For i = 3, back is 0 to 2, so the parent is folder 2, 1 or 0.
    if (rng.Below(4) == 0) {
      parent = rng.Below(static_cast<uint64_t>(i));
    } else {
      uint64_t back = rng.Below(std::min<uint64_t>(static_cast<uint64_t>(i), 8));
      parent = static_cast<size_t>(i - 1 - static_cast<long long>(back));
    }
    while (depth[parent] >= 12) parent = rng.Below(parent + 1) / 2;
    bool hidden = rng.Below(100) == 0;
    std::string name = MakeName(hidden, kWords[rng.Below(kWordCount)], '_', i, "");
    std::string path = folders[parent] + "/" + name;
    if (mkdir(path.c_str(), 0755) != 0) Fail("cannot create " + path + ": " + std::strerror(errno));
    folders.push_back(path);
    depth.push_back(depth[parent] + 1);
  }

  std::FILE* needleList = nullptr;
  if (!o.listNeedles.empty()) {
    needleList = std::fopen(o.listNeedles.c_str(), "w");
    if (!needleList) Fail("cannot write " + o.listNeedles);
  }
  // Strips the output folder and the following '/'.
  auto relative = [&](const std::string& path) { return path.substr(o.out.size() + 1); };

  const long long baseTime = 1704067200;  // 2024-01-01 00:00 UTC
  long long totalBytes = 0, needleFiles = 0, txtFiles = 0;
  // The percentage is scaled to parts per million, matching the draw below 1000000. For example,
  // 2.5 gives 25000, so 2.5% of draws fall below it.
  const uint64_t needleThreshold = static_cast<uint64_t>(o.needlePercent * 10000.0 + 0.5);
  for (long long i = 0; i < o.files; ++i) {
    size_t folder = rng.Below(folders.size());
    uint64_t pick = rng.Below(1000);
    const char* ext = "";
    // Walks the cumulative weights. For pick = 250: 250 - 200 = 50, 50 - 10 = 40, and 40 < 100
    // picks ".md".
    for (const auto& e : kExtensions) {
      if (pick < static_cast<uint64_t>(e.weight)) {
        ext = e.text;
        break;
      }
      pick -= static_cast<uint64_t>(e.weight);
    }
    bool hidden = rng.Below(50) == 0;
    std::string name = MakeName(hidden, kWords[rng.Below(kWordCount)], '-', i, ext);
    long long size;
    if (o.sizeDist == "fixed") size = o.avgSize;
    else if (o.sizeDist == "uniform") size = static_cast<long long>(rng.Unit() * 2.0 * o.avgSize);
    else size = static_cast<long long>(-std::log(1.0 - rng.Unit()) * static_cast<double>(o.avgSize));
    size = std::min(size, o.maxSize);
    // These three draws are made for every file, whether or not a needle is used. This keeps later
    // names and sizes the same with and without --needle.
    uint64_t start = rng.Next();
    uint64_t needleRoll = rng.Below(1000000);
    uint64_t needleSpot = rng.Next();
    long long needlePos = -1;
    long long needleLen = static_cast<long long>(o.needle.size());
    if (!o.needle.empty() && needleRoll < needleThreshold && size >= needleLen) {
      // Any start from 0 to size - needleLen keeps the whole needle inside the file. Files shorter
      // than the needle get none.
      needlePos = static_cast<long long>(needleSpot % static_cast<uint64_t>(size - needleLen + 1));
      ++needleFiles;
    }
    std::string path = folders[folder] + "/" + name;
    WriteFile(path, block, start, size, o.needle, needlePos, baseTime + i * 60);
    if (needlePos >= 0 && needleList) std::fprintf(needleList, "%s\n", relative(path).c_str());
    if (MatchesTxt(name)) ++txtFiles;
    totalBytes += size;
    if (!o.quiet && (i + 1) % 10000 == 0)
      std::fprintf(stderr, "make-corpus: %lld of %lld files\n", i + 1, o.files);
  }

  // The big files draw their start offsets after every ordinary file, so adding big files leaves
  // the ordinary files unchanged.
  for (long long k = 0; k < o.bigFiles; ++k) {
    std::string path = o.out + "/big-" + std::to_string(k) + ".dat";
    long long needleLen = static_cast<long long>(o.needle.size());
    long long needlePos = -1;
    if (!o.needle.empty() && o.bigSize >= needleLen) {
      // Places the needle's end 4096 bytes before the end of the file, or at offset 0 when the
      // file is too small for that.
      needlePos = std::max(0LL, o.bigSize - 4096 - needleLen);
      ++needleFiles;
    }
    if (!o.quiet) std::fprintf(stderr, "make-corpus: big file %s\n", path.c_str());
    // Modification times are whole hours before the base time: big-0 one hour, big-1 two hours,
    // and so on.
    WriteFile(path, block, rng.Next(), o.bigSize, o.needle, needlePos, baseTime - 3600 * (k + 1));
    if (needlePos >= 0 && needleList) std::fprintf(needleList, "%s\n", relative(path).c_str());
    totalBytes += o.bigSize;
  }
  if (needleList && std::fclose(needleList) != 0) Fail("cannot write " + o.listNeedles);

  // The files= figure includes the big files.
  std::printf("folders=%lld files=%lld bytes=%lld txt_files=%lld needle_files=%lld big_files=%lld\n",
              o.folders, o.files + o.bigFiles, totalBytes, txtFiles, needleFiles, o.bigFiles);
  return 0;
}
