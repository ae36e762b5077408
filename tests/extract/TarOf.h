#pragma once
// A ustar archive of the given members (name, bytes), made in memory for tests that need an
// archive holding files chosen at run time.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

inline std::string TarOf(const std::vector<std::pair<std::string, std::string>>& members) {
  std::string tar;
  for (const auto& [name, bytes] : members) {
    std::string header(512, '\0');
    header.replace(0, std::min<size_t>(name.size(), 99), name.substr(0, 99));
    auto octal = [&header](size_t at, size_t width, unsigned long long value) {
      std::snprintf(header.data() + at, width, "%0*llo", static_cast<int>(width - 1), value);
    };
    octal(100, 8, 0644);
    octal(108, 8, 0);
    octal(116, 8, 0);
    octal(124, 12, bytes.size());
    octal(136, 12, 1767225600);
    header[156] = '0';
    header.replace(257, 6, std::string("ustar\0", 6));
    header.replace(263, 2, "00");
    header.replace(148, 8, 8, ' ');
    unsigned sum = 0;
    for (unsigned char c : header) sum += c;
    std::snprintf(header.data() + 148, 8, "%06o", sum);  // six digits, then NUL and the space left
    tar += header;
    tar += bytes;
    tar.append((512 - bytes.size() % 512) % 512, '\0');
  }
  tar.append(1024, '\0');
  return tar;
}
