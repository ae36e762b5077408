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

// Removes everything below the open folder fd, with a few descriptors whatever the depth: the
// subfolders of a subfolder are moved up into fd (under fresh names) before it is removed.
inline void EmptyFolder(int fd) {
  for (long fresh = 0;;) {
    DIR* d = fdopendir(dup(fd));
    if (!d) return;
    rewinddir(d);  // the duplicate shares the offset of the last pass
    bool any = false;
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n == "." || n == "..") continue;
      any = true;
      int child = openat(fd, n.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
      if (child < 0) {
        unlinkat(fd, n.c_str(), 0);
        continue;
      }
      DIR* c = fdopendir(dup(child));
      while (c) {
        dirent* g = readdir(c);
        if (!g) break;
        std::string gn = g->d_name;
        if (gn == "." || gn == "..") continue;
        if (unlinkat(child, gn.c_str(), 0) != 0)
          renameat(child, gn.c_str(), fd, (".up" + std::to_string(fresh++)).c_str());
      }
      if (c) closedir(c);
      close(child);
      unlinkat(fd, n.c_str(), AT_REMOVEDIR);
    }
    closedir(d);
    if (!any) return;
  }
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
