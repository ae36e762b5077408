#pragma once
// A temporary folder tree for tests: files with given contents, sizes and times, folders, links,
// FIFOs. Removed with everything in it when the fixture ends.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

class TestDir {
 public:
  TestDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "dsuche-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    m_root = tmpl;
  }
  ~TestDir() {
    std::error_code ec;
    // Give back write and search rights that a test took away, so everything can be removed.
    for (auto it = std::filesystem::recursive_directory_iterator(
             m_root, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (it->is_directory(ec) && !it->is_symlink(ec)) chmod(it->path().c_str(), 0755);
    }
    chmod(m_root.c_str(), 0755);
    std::filesystem::remove_all(m_root, ec);
  }
  TestDir(const TestDir&) = delete;
  TestDir& operator=(const TestDir&) = delete;

  // The root without a trailing "/".
  const std::string& Root() const { return m_root; }
  // Root + "/" + relative path.
  std::string Path(const std::string& rel = "") const { return rel.empty() ? m_root : m_root + "/" + rel; }

  std::string Folder(const std::string& rel) const {
    std::filesystem::create_directories(Path(rel));
    return Path(rel);
  }
  std::string File(const std::string& rel, const std::string& content = "") const {
    MakeParent(rel);
    std::ofstream(Path(rel), std::ios::binary) << content;
    return Path(rel);
  }
  // A sparse file of the given size (nothing written); the bytes read as 0.
  std::string SparseFile(const std::string& rel, long long size) const {
    MakeParent(rel);
    int fd = open(Path(rel).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd < 0 || ftruncate(fd, size) != 0) throw std::runtime_error("sparse file");
    close(fd);
    return Path(rel);
  }
  // Writes bytes at an offset of an existing file.
  void WriteAt(const std::string& rel, long long offset, const std::string& bytes) const {
    int fd = open(Path(rel).c_str(), O_WRONLY);
    if (fd < 0 || pwrite(fd, bytes.data(), bytes.size(), offset) != static_cast<ssize_t>(bytes.size()))
      throw std::runtime_error("pwrite");
    close(fd);
  }
  std::string Symlink(const std::string& target, const std::string& rel) const {
    MakeParent(rel);
    if (symlink(target.c_str(), Path(rel).c_str()) != 0) throw std::runtime_error("symlink");
    return Path(rel);
  }
  std::string Fifo(const std::string& rel) const {
    MakeParent(rel);
    if (mkfifo(Path(rel).c_str(), 0644) != 0) throw std::runtime_error("mkfifo");
    return Path(rel);
  }
  // A listening Unix socket's file (the socket itself is closed again).
  std::string Socket(const std::string& rel) const {
    MakeParent(rel);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (Path(rel).size() >= sizeof addr.sun_path) throw std::runtime_error("socket path too long");
    Path(rel).copy(addr.sun_path, sizeof addr.sun_path - 1);
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    bool ok = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    if (fd >= 0) close(fd);
    if (!ok) throw std::runtime_error("socket");
    return Path(rel);
  }
  // A character device like /dev/null (1, 3); empty when this user may not make device nodes.
  std::string Device(const std::string& rel) const {
    MakeParent(rel);
    return mknod(Path(rel).c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 ? Path(rel) : std::string();
  }
  // Sets the modification time (seconds since 1970, UTC).
  void SetTime(const std::string& rel, long long seconds) const {
    struct timeval tv[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
    lutimes(Path(rel).c_str(), tv);
  }
  void SetMode(const std::string& rel, mode_t mode) const { chmod(Path(rel).c_str(), mode); }

 private:
  void MakeParent(const std::string& rel) const {
    std::filesystem::create_directories(std::filesystem::path(Path(rel)).parent_path());
  }
  std::string m_root;
};

// The whole content of a file ("" when it cannot be read).
inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names in a folder, sorted.
inline std::set<std::string> EntryNames(const std::string& folder) {
  std::set<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// lstat of a path (all zero when there is nothing).
inline struct stat LinkStat(const std::string& path) {
  struct stat st {};
  lstat(path.c_str(), &st);
  return st;
}
