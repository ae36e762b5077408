#include "support/Paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/core/DirSearch.h"
#include "platform/core/FileAttributes.h"
#include "platform/core/PathSplit.h"

std::string TrimSpaces(std::string_view text) {
  size_t b = text.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  size_t e = text.find_last_not_of(' ');
  return std::string(text.substr(b, e - b + 1));
}

std::string AddBackslash(std::string_view path) {
  std::string s = TrimSpaces(path);
  if (s.empty() || s.back() == platform::kPathSeparator) return s;
  return s + platform::kPathSeparator;
}

std::string RemoveBackslash(std::string_view path) {
  if (path.size() > 1 && path.back() == platform::kPathSeparator) return std::string(path.substr(0, path.size() - 1));
  return std::string(path);
}

std::string FileNamePart(std::string_view path, bool dropTrailingSeparator) {
  if (dropTrailingSeparator) return std::string(platform::AfterLastSeparator(RemoveBackslash(path)));
  return std::string(platform::AfterLastSeparator(path));
}

std::string FolderPart(std::string_view path) { return std::string(platform::BeforeLastSeparator(path)); }

std::string ExtensionPart(std::string_view path) {
  for (size_t i = path.size(); i-- > 0;) {
    if (path[i] == '.') return std::string(path.substr(i + 1));
    if (path[i] == platform::kPathSeparator) break;
  }
  return {};
}

std::string StripAtNull(std::string_view text) {
  size_t nul = text.find('\0');
  return TrimSpaces(nul == std::string_view::npos ? text : text.substr(0, nul));
}

bool FileExists(const std::string& name) {
  if (name.empty() || name == ".") return false;
  platform::DirSearch search;
  platform::FindEntry entry;
  return search.First(name, entry, false);
}

bool FolderExists(const std::string& path) {
  if (path.empty()) return false;
  std::string s = RemoveBackslash(path);
  platform::DirSearch search;
  platform::FindEntry entry;
  if (search.First(s, entry, false)) {
    if (entry.attributes & platform::kAttrDirectory) return true;
    // A symbolic link to a folder is a folder to search in, as a junction is on Windows.
    struct stat st;
    if ((entry.attributes & platform::kAttrReparse) && stat(s.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
      return true;
    return false;
  }
  // "/" is the one drive root; "//x" stands for a network path. Both are decided by their contents.
  if (s == "/" || (s.size() > 1 && s[0] == '/' && s[1] == '/'))
    return FileExists(RemoveBackslash(s) + (s == "/" ? "*.*" : "/*.*"));
  return false;
}

std::string WindowsFolder() {
  const char* home = std::getenv("HOME");
  std::string h = home ? home : "";
  if (h.empty()) {
    if (const passwd* pw = getpwuid(getuid())) h = pw->pw_dir ? pw->pw_dir : "";
  }
  return AddBackslash(StripAtNull(h));
}

bool CreateFolderPath(const std::string& path) {
  std::string s = AddBackslash(path);
  if (FolderExists(s)) return true;
  // Only the native separator splits here: on Linux "\" is an ordinary name character, and
  // splitting at it would create stray folders. An absolute path has its root at the first
  // character; any other path treats its first separator after the second character as the root.
  bool absolute = !s.empty() && s[0] == platform::kPathSeparator;
  size_t start = absolute ? 1 : 2;
  bool rootSkipped = absolute;
  for (size_t i = start; i < s.size(); ++i) {
    if (s[i] != platform::kPathSeparator) continue;
    if (!rootSkipped) {
      rootSkipped = true;
      continue;
    }
    ::mkdir(s.substr(0, i + 1).c_str(), 0777);
  }
  return FolderExists(s);
}

std::string SameObjectSpelling(const std::string& path, const std::string& changed) {
  if (path == changed || path.empty()) return path;
  struct stat a {}, b {};
  if (stat(path.c_str(), &a) != 0 || stat(changed.c_str(), &b) != 0) return path;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino ? changed : path;
}
