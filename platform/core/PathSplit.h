#pragma once
// Taking a path apart. Only "/" separates: on Linux "\" is an ordinary character of a name
// ("a\b.txt" is one file), so every unit that splits a path goes through these and none reads
// "\" as a separator. "/" alone is the root: no rule here ever takes it away.
#include <cstddef>
#include <string_view>

namespace platform {

constexpr char kPathSeparator = '/';

// The position of the last "/", npos when there is none.
inline size_t LastSeparator(std::string_view path) { return path.rfind(kPathSeparator); }

// What comes before the last "/" (without it); the whole path when it has none.
inline std::string_view BeforeLastSeparator(std::string_view path) {
  const size_t slash = LastSeparator(path);
  return slash == std::string_view::npos ? path : path.substr(0, slash);
}

// What comes after the last "/"; the whole path when it has none.
inline std::string_view AfterLastSeparator(std::string_view path) {
  const size_t slash = LastSeparator(path);
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The path without the separators that end it; the root stays "/" ("a//" gives "a").
inline std::string_view WithoutTrailingSeparators(std::string_view path) {
  size_t end = path.size();
  while (end > 1 && path[end - 1] == kPathSeparator) --end;
  return path.substr(0, end);
}

// The folder that holds what a path names: before the last "/", "/" for an entry of the root, and
// `bare` for a name without any "/".
inline std::string_view ParentFolder(std::string_view path, std::string_view bare = ".") {
  const size_t slash = LastSeparator(path);
  if (slash == std::string_view::npos) return bare;
  return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

// The last name of a path, the separators that end it left out: "a/b/" gives "b", "/" gives "/".
inline std::string_view LastName(std::string_view path) {
  const std::string_view trimmed = WithoutTrailingSeparators(path);
  if (trimmed.size() <= 1) return trimmed;
  return AfterLastSeparator(trimmed);
}

// A path as its folder (ending with "/", empty when the path has no "/") and its last name (the
// separators that end the path left out): "/a/b/" gives "/a/" and "b", "/" gives "/" and "".
struct FolderAndName {
  std::string_view folder;
  std::string_view name;
};
inline FolderAndName SplitFolderAndName(std::string_view path) {
  const std::string_view trimmed = WithoutTrailingSeparators(path);
  const size_t slash = LastSeparator(trimmed);
  if (slash == std::string_view::npos) return {{}, trimmed};
  return {trimmed.substr(0, slash + 1), trimmed.substr(slash + 1)};
}

}  // namespace platform
