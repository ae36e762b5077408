#include "dirreader/FileListFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstring>
#include <new>

#include "dirreader/SortedArray.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/DirSearch.h"
#include "support/Paths.h"

namespace dirreader {
namespace {

void PutI32(std::string& out, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>((u >> (8 * k)) & 0xFF));
}
void PutF64(std::string& out, double v) {
  uint64_t u = std::bit_cast<uint64_t>(v);
  for (int k = 0; k < 8; ++k) out.push_back(static_cast<char>((u >> (8 * k)) & 0xFF));
}
int32_t GetI32(const unsigned char* p) {
  uint32_t u = 0;
  for (int k = 3; k >= 0; --k) u = (u << 8) | p[k];
  return static_cast<int32_t>(u);
}
double GetF64(const unsigned char* p) {
  uint64_t u = 0;
  for (int k = 7; k >= 0; --k) u = (u << 8) | p[k];
  return std::bit_cast<double>(u);
}

// Reads exactly `size` bytes unless the file ends first; the number of bytes read.
size_t ReadAll(int fd, void* buffer, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = read(fd, static_cast<char*>(buffer) + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

class Fd {
 public:
  explicit Fd(int fd = -1) : m_fd(fd) {}
  ~Fd() {
    if (m_fd >= 0) close(m_fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int Get() const { return m_fd; }

 private:
  int m_fd;
};

struct Header {
  int32_t width = 0;
  int32_t count = 0;
  std::string folder;
};

// Opens a list file and checks its header against its size. Never opens a FIFO or device: only a
// regular file is read.
FileListCheck Inspect(const std::string& source, int& fdOut, Header& header) {
  fdOut = -1;
  if (!FileExists(source)) return FileListCheck::Missing;
  int fd = platform::OpenPath(source, O_RDONLY | O_NONBLOCK);
  if (fd < 0) return FileListCheck::Missing;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return FileListCheck::NotAList;
  }
  unsigned char head[kFileListHeaderSize];
  size_t got = ReadAll(fd, head, sizeof head);
  if (got < 4 || std::memcmp(head, "ADFL", 4) != 0) {
    close(fd);
    return FileListCheck::NotAList;
  }
  if (got < sizeof head) {
    close(fd);
    return FileListCheck::Malformed;
  }
  header.width = GetI32(head + 4);
  header.count = GetI32(head + 8);
  header.folder.assign(reinterpret_cast<const char*>(head + 12), kFileListFolderSize);
  // The records must fill the rest of the file exactly; this also bounds everything that loading
  // allocates by the size of the file.
  long long rest = static_cast<long long>(st.st_size) - kFileListHeaderSize;
  long long record = static_cast<long long>(header.width) + 12;
  // Records without room for a path are never written, and would only cost memory.
  bool fits = header.width >= 0 && header.width <= kMaxFileListPathBytes && header.count >= 0 &&
              header.count <= kMaxFileListRecords && !(header.width == 0 && header.count > 0) &&
              (header.count == 0 ? rest == 0
                                 : rest % record == 0 && rest / record == header.count);
  if (!fits) {
    close(fd);
    return FileListCheck::Malformed;
  }
  fdOut = fd;
  return FileListCheck::Ok;
}

long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

}  // namespace

std::string TrimControlChars(std::string_view text, int32_t sides) {
  size_t begin = 0, end = text.size();
  auto control = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  if (sides & 1)
    while (begin < end && control(text[begin])) ++begin;
  if (sides & 2)
    while (end > begin && control(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

double DateValueOf(std::time_t time) {
  struct tm local;
  if (!localtime_r(&time, &local)) return 0;
  long long days = DaysFromCivil(local.tm_year + 1900LL, static_cast<unsigned>(local.tm_mon + 1),
                                 static_cast<unsigned>(local.tm_mday)) -
                   DaysFromCivil(1899, 12, 30);
  double fraction = (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
  // Before the epoch day the time of day still counts forward from the (negative) day number.
  return days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
}

int32_t SizeFieldOf(long long length) {
  if (length < 0) return 0;
  return length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(length);
}

bool SaveFileList(const std::string& target, std::vector<std::string>& paths,
                  const std::string& baseFolder, int32_t count) {
  SortTextArray(paths);
  // Only slots the array really has are written (a count beyond them would give records without a
  // path), and of them only those that name a file.
  const size_t last = std::min<size_t>(static_cast<size_t>(std::max<int32_t>(count, 0)),
                                       paths.empty() ? 0 : paths.size() - 1);
  size_t width = 0, n = 0;
  for (size_t i = 1; i <= last; ++i) {
    if (paths[i].empty()) continue;
    width = std::max(width, paths[i].size());
    ++n;
  }
  if (width > static_cast<size_t>(kMaxFileListPathBytes) || n > static_cast<size_t>(kMaxFileListRecords))
    return false;

  bool exists = false;
  const std::string resolved = platform::ResolveWriteTarget(target, exists);
  if (resolved.empty()) return false;
  // List files have no lock: of earlier saves' leftovers only those of ended processes go.
  platform::AtomicFileWriter file(resolved, platform::AtomicFileWriter::Temp::Unnamed,
                                  platform::AtomicFileWriter::Lock::NotHeld);
  if (!file.IsOpen()) return false;
  // Written in pieces of about 1 MiB.
  constexpr size_t kPiece = 1 << 20;
  std::string out;
  out.reserve(std::min(kPiece + width + 12, kFileListHeaderSize + n * (width + 12)));
  out.append("ADFL", 4);
  PutI32(out, static_cast<int32_t>(width));
  PutI32(out, static_cast<int32_t>(n));
  std::string folder = baseFolder.substr(0, kFileListFolderSize);
  folder.resize(kFileListFolderSize, ' ');
  out += folder;
  bool ok = true;
  for (size_t i = 1; i <= last && ok; ++i) {
    const std::string& path = paths[i];
    if (path.empty()) continue;
    out += path;
    out.append(width - path.size(), '\0');
    struct stat st;
    bool found = platform::StatPath(path, st, true);
    PutF64(out, found ? DateValueOf(st.st_mtime) : 0.0);
    PutI32(out, found ? SizeFieldOf(st.st_size) : 0);
    if (out.size() >= kPiece) {
      ok = file.Write(out);
      out.clear();
    }
  }
  return ok && file.Write(out) && file.Commit();
}

FileListCheck ReadFileList(const std::string& source, FileListContents* contents) {
  int raw = -1;
  Header header;
  FileListCheck check = Inspect(source, raw, header);
  if (check != FileListCheck::Ok) return check;
  Fd fd(raw);
  const size_t n = static_cast<size_t>(header.count);
  const size_t width = static_cast<size_t>(header.width);
  const size_t record = width + 12;
  FileListContents read;
  try {
    // Records are read in blocks of whole records; the arrays grow only with records really read,
    // so a header that promises more than the file holds costs nothing.
    const size_t perBlock = std::max<size_t>(1, (1u << 20) / record);
    std::vector<unsigned char> block(std::min(perBlock, n) * record);
    for (size_t i = 1; i <= n;) {
      size_t take = std::min(perBlock, n - i + 1);
      if (ReadAll(fd.Get(), block.data(), take * record) != take * record) return FileListCheck::Malformed;
      for (size_t k = 0; k < take; ++k, ++i) {
        const unsigned char* r = block.data() + k * record;
        // The path ends at the zero fill; blanks and control characters of a name are its own.
        const void* nul = std::memchr(r, 0, width);
        size_t len = nul ? static_cast<size_t>(static_cast<const unsigned char*>(nul) - r) : width;
        // A record without a path names no file (and is what a hole of a sparse file reads as).
        if (len == 0) return FileListCheck::Malformed;
        if (!contents) continue;
        read.paths.emplace_back(reinterpret_cast<const char*>(r), len);
        read.dates.push_back(GetF64(r + width));
        read.sizes.push_back(GetI32(r + width + 8));
      }
    }
  } catch (const std::bad_alloc&) {
    return FileListCheck::Malformed;  // a list that does not fit in memory is not loaded
  }
  if (contents) {
    read.baseFolder = TrimControlChars(header.folder, 3);
    *contents = std::move(read);
  }
  return FileListCheck::Ok;
}

FileListCheck CheckFileList(const std::string& source) { return ReadFileList(source, nullptr); }

int32_t LoadFileList(const std::string& source, std::vector<std::string>& paths,
                     std::vector<double>& dates, std::vector<int32_t>& sizes,
                     std::string& baseFolder) {
  FileListContents read;
  if (ReadFileList(source, &read) != FileListCheck::Ok) return 0;
  const auto n = static_cast<int32_t>(read.paths.size() - 1);
  paths.swap(read.paths);
  dates.swap(read.dates);
  sizes.swap(read.sizes);
  baseFolder.swap(read.baseFolder);
  return n;
}

}  // namespace dirreader
