#pragma once
// Folder chains whose full paths are longer than PATH_MAX, made and removed through descriptors
// (path-based calls cannot reach their bottom).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace deeptree {

// Makes `levels` nested folders called `name` below `root` and the file `file` at the bottom;
// returns the bottom folder's full path (no trailing "/").
inline std::string Make(const std::string& root, const std::string& name, int levels,
                        const std::string& file) {
  int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY);
  std::string path = root;
  for (int i = 0; i < levels && fd >= 0; ++i) {
    if (mkdirat(fd, name.c_str(), 0755) != 0) throw std::runtime_error("mkdirat");
    int child = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
    close(fd);
    fd = child;
    path += "/" + name;
  }
  if (fd < 0) throw std::runtime_error("openat");
  int f = openat(fd, file.c_str(), O_CREAT | O_WRONLY, 0644);
  if (f < 0) throw std::runtime_error("create");
  if (write(f, "deep", 4) != 4) throw std::runtime_error("write");
  close(f);
  close(fd);
  return path;
}

// Removes everything below the open folder fd.
inline void EmptyFolder(int fd) {
  DIR* d = fdopendir(dup(fd));
  if (!d) return;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    int child = openat(fd, n.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (child >= 0) {
      EmptyFolder(child);
      close(child);
      unlinkat(fd, n.c_str(), AT_REMOVEDIR);
    } else {
      unlinkat(fd, n.c_str(), 0);
    }
  }
  closedir(d);
}

// Removes root/name with everything in it.
inline void Remove(const std::string& root, const std::string& name) {
  int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  int child = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
  if (child >= 0) {
    EmptyFolder(child);
    close(child);
    unlinkat(fd, name.c_str(), AT_REMOVEDIR);
  }
  close(fd);
}

}  // namespace deeptree
