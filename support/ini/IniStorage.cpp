/*
 * Reads and writes INI values and sections through the platform's profile calls, and switches to a
 * line-by-line reader for large files. ClearIniSection ties the parts together: it reads the
 * section, splits it with SplitNullList and SplitKeyValue, and deletes each key in turn.
 */
#include "support/ini/IniStorage.h"

#include <sys/stat.h>

#include <vector>

#include "platform/core/IniProfile.h"
#include "support/Paths.h"
#include "support/ini/IniSplit.h"

std::string ReadIniValue(const std::string& file, std::string_view section, std::string_view key,
                         std::string_view def) {
  std::string buffer;
  // The empty default passed here makes a missing key and an empty value both give n == 0, so both
  // fall back to def.
  uint32_t n = platform::GetProfileString(section, key, "", buffer, kIniValueBuffer, file);
  return n > 0 ? buffer.substr(0, n) : std::string(def);
}

int32_t WriteIniValue(const std::string& file, std::string_view section, std::string_view key,
                      std::string_view value) {
  return platform::WriteProfileString(section, key, value, file) ? 1 : 0;
}

int32_t DeleteIniKey(const std::string& file, std::string_view section, std::string_view key) {
  // Passing std::nullopt as the value makes the profile call remove the key instead of writing it.
  return platform::WriteProfileString(section, key, std::nullopt, file) ? 1 : 0;
}

std::string ReadIniSection(const std::string& file, std::string_view section) {
  if (!FileExists(file)) return {};
  struct stat st;
  if (stat(file.c_str(), &st) != 0) return {};
  // Larger files skip the profile call and its fixed kIniSectionBuffer.
  if (static_cast<uint64_t>(st.st_size) > kIniLargeFileBytes) return ReadIniFileSection(file, section);
  std::string buffer;
  uint32_t n = platform::GetProfileSection(section, buffer, kIniSectionBuffer, file);
  return n > 0 ? buffer.substr(0, n) : std::string();
}

std::string ReadIniFileSection(const std::string& file, std::string_view section) {
  platform::IniLineReader reader(file);
  std::string header(1, '[');
  header.append(section).push_back(']');
  std::string result, raw;
  bool in = false, first = true;
  while (reader.Next(raw)) {
    std::string line = TrimSpaces(first ? platform::WithoutByteOrderMark(raw) : std::string_view(raw));
    first = false;
    // A section header ends collecting before the header test below, so a repeated header of the
    // same name starts collecting again.
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') in = false;
    if (in && !line.empty() && result.size() + line.size() < kIniFileSectionLimit) {
      result.push_back('\0');
      result += line;
    }
    if (platform::IniNamesEqual(line, header)) in = true;
  }
  return result;
}

int32_t ClearIniSection(const std::string& file, std::string_view section) {
  std::vector<std::string> items;
  int32_t n = SplitNullList(ReadIniSection(file, section), items);
  IniKeyValue pair;
  for (int32_t i = 1; i <= n; ++i) {
    SplitKeyValue(items[i], pair);
    DeleteIniKey(file, section, pair.key);
  }
  return 1;
}
