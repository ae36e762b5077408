#pragma once
// Taking a path apart. Only "/" separates: on Linux "\" is an ordinary character of a name
// ("a\b.txt" is one file), so every unit that splits a path goes through these and none reads
// "\" as a separator.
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

// The folder that holds what a path names: before the last "/", "/" for an entry of the root, and
// `bare` for a name without any "/".
inline std::string_view ParentFolder(std::string_view path, std::string_view bare = ".") {
  const size_t slash = LastSeparator(path);
  if (slash == std::string_view::npos) return bare;
  return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

}  // namespace platform
