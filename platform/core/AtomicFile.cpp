#include "platform/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>

#include "platform/core/DirSearch.h"
#include "platform/core/PathSplit.h"

namespace platform {

namespace {

void SplitLastName(const std::string& path, std::string& folder, std::string& name) {
  folder = ParentFolder(path, "");
  name = AfterLastSeparator(path);
}

// The name is cut so that a temporary name stays a valid file name.
constexpr size_t kTempNameChars = 200;
constexpr size_t kTempUniqueChars = 10;
constexpr std::string_view kTempEnd = ".tmp";

// ".<name>.<process id>.<unique>.tmp": the process id tells whether a leftover's writer is gone.
std::string TempName(const std::string& name) {
  static std::atomic<unsigned> counter{0};
  unsigned long long mix = static_cast<unsigned long long>(
                               std::chrono::steady_clock::now().time_since_epoch().count()) ^
                           (static_cast<unsigned long long>(getpid()) << 32) ^ (counter++ * 0x9E3779B97F4A7C15ull);
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string suffix;
  for (size_t k = 0; k < kTempUniqueChars; ++k, mix /= 36) suffix.push_back(kDigits[mix % 36]);
  std::string temp(".");
  temp.append(name, 0, kTempNameChars).append(".").append(std::to_string(getpid())).append(".");
  temp.append(suffix).append(kTempEnd);
  return temp;
}

// The process id in a temporary name that TempName made for `name`; 0 for any other name.
pid_t WriterOfTemp(std::string_view entry, const std::string& name) {
  const std::string_view cut = std::string_view(name).substr(0, kTempNameChars);
  if (entry.size() < 1 + cut.size() + 1 || entry[0] != '.' || entry.substr(1, cut.size()) != cut) return 0;
  entry.remove_prefix(1 + cut.size());
  if (entry[0] != '.' || !entry.ends_with(kTempEnd)) return 0;
  entry = entry.substr(1, entry.size() - 1 - kTempEnd.size());  // "<pid>.<unique>"
  const size_t dot = entry.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot > 9 || entry.size() - dot - 1 != kTempUniqueChars) return 0;
  for (char c : entry.substr(dot + 1))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return 0;
  long long pid = 0;
  for (char c : entry.substr(0, dot)) {
    if (c < '0' || c > '9') return 0;
    pid = pid * 10 + (c - '0');
  }
  return pid > 0 && pid <= INT32_MAX ? static_cast<pid_t>(pid) : 0;
}

bool ProcessIsGone(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

// Whether a descriptor's file can be given a name: through /proc, or as a process that may link
// any descriptor (AT_EMPTY_PATH).
bool CanLinkDescriptors() { return access("/proc/self/fd", X_OK) == 0 || geteuid() == 0; }

void (*g_beforeReplace)() = nullptr;

}  // namespace

void SetBeforeReplaceHook(void (*hook)()) { g_beforeReplace = hook; }

std::string ResolveWriteTarget(const std::string& path, bool& exists) {
  exists = false;
  if (path.empty() || path.back() == '/') return {};
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return errno == ENOENT ? path : std::string();
  std::string target = path;
  if (S_ISLNK(st.st_mode)) {
    char* real = realpath(path.c_str(), nullptr);  // fails for a dangling link or a loop
    if (!real) return {};
    target = real;
    free(real);
    if (stat(target.c_str(), &st) != 0) return {};
  }
  if (!S_ISREG(st.st_mode)) return {};
  exists = true;
  return target;
}

AtomicFileWriter::AtomicFileWriter(const std::string& target, Temp temp, Lock lock) {
  std::string folder;
  SplitLastName(target, folder, m_name);
  if (m_name.empty() || m_name == "." || m_name == "..") return;
  m_folder = OpenFolder(folder);
  if (m_folder < 0) return;
  struct stat st;
  if (fstatat(m_folder, m_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    // Only a regular file that this process may write is replaced.
    if (!S_ISREG(st.st_mode) || faccessat(m_folder, m_name.c_str(), W_OK, AT_EACCESS) != 0) return;
    m_existed = true;
  } else if (errno != ENOENT) {
    return;
  }
  RemoveLeftovers(lock);
  // Until the old file's mode is copied, the new one is readable by us alone.
  const unsigned mode = m_existed ? 0600 : 0666;
  if (!(temp == Temp::Unnamed && CanLinkDescriptors() && OpenUnnamed(mode)) && !OpenNamed(mode)) return;
  if (m_existed) {
    // The owner first: a change of owner clears the set-id bits that fchmod then sets.
    if (fchown(m_fd, st.st_uid, st.st_gid) != 0 && fchown(m_fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
      // Only root gives a file away, and only a group of ours can be kept: it stays ours then.
    }
    if (fchmod(m_fd, st.st_mode & 07777) != 0) Discard();
  }
}

AtomicFileWriter::~AtomicFileWriter() {
  Discard();
  if (m_folder >= 0) close(m_folder);
}

void AtomicFileWriter::RemoveLeftovers(Lock lock) const {
  // A cut name may be shared with another file, whose lock is not the one held.
  const bool locked = lock == Lock::Held && m_name.size() <= kTempNameChars;
  const int listing = dup(m_folder);
  DIR* folder = listing >= 0 ? fdopendir(listing) : nullptr;
  if (!folder) {
    if (listing >= 0) close(listing);
    return;
  }
  const time_t now = time(nullptr);
  while (const dirent* entry = readdir(folder)) {
    const pid_t writer = WriterOfTemp(entry->d_name, m_name);
    if (writer == 0) continue;
    struct stat st;
    if (fstatat(m_folder, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    // Without the lock, a writer in another process may be writing it or just about to rename
    // it; its process id alone is not enough where a folder is shared with other machines.
    if (locked || (ProcessIsGone(writer) && now - st.st_mtime > kLeftoverAge)) unlinkat(m_folder, entry->d_name, 0);
  }
  closedir(folder);
}

bool AtomicFileWriter::OpenUnnamed(unsigned mode) {
  m_fd = openat(m_folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  return m_fd >= 0;
}

bool AtomicFileWriter::OpenNamed(unsigned mode) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = TempName(m_name);
    m_fd = openat(m_folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (m_fd >= 0) {
      m_temp = name;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool AtomicFileWriter::LinkUnnamed(const std::string& name) const {
  std::string self = "/proc/self/fd/" + std::to_string(m_fd);
  if (linkat(AT_FDCWD, self.c_str(), m_folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno == EEXIST) return false;
  return linkat(m_fd, "", m_folder, name.c_str(), AT_EMPTY_PATH) == 0;
}

void AtomicFileWriter::Discard() {
  if (m_fd >= 0) close(m_fd);
  m_fd = -1;
  if (!m_temp.empty()) unlinkat(m_folder, m_temp.c_str(), 0);
  m_temp.clear();
}

bool AtomicFileWriter::Write(std::string_view bytes) {
  if (m_fd < 0 || m_failed) return false;
  const char* data = bytes.data();
  size_t size = bytes.size();
  while (size > 0) {
    ssize_t n = write(m_fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      m_failed = true;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool AtomicFileWriter::Commit() {
  bool ok = m_fd >= 0 && !m_failed && fsync(m_fd) == 0;
  if (ok && m_temp.empty()) {
    // A new target gets its name straight away; an old one is replaced through a name of our own,
    // which exists only between the link and the rename.
    if (!m_existed && LinkUnnamed(m_name)) {
      ok = true;
    } else {
      ok = false;
      for (int attempt = 0; attempt < 100 && !ok; ++attempt) {
        std::string name = TempName(m_name);
        if (LinkUnnamed(name)) {
          m_temp = name;
          ok = true;
        } else if (errno != EEXIST) {
          break;
        }
      }
    }
  }
  if (ok && !m_temp.empty()) {
    if (g_beforeReplace) g_beforeReplace();
    ok = renameat(m_folder, m_temp.c_str(), m_folder, m_name.c_str()) == 0;
    if (ok) m_temp.clear();
  }
  Discard();
  if (ok) fsync(m_folder);  // the new name survives a crash of the system too
  return ok;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
  bool exists = false;
  std::string target = ResolveWriteTarget(path, exists);
  if (target.empty()) return false;
  AtomicFileWriter writer(target);
  return writer.Write(bytes) && writer.Commit();
}

}  // namespace platform
