/*
 * Thin wrappers over platform::GetShellFileInfo. The path and id-list forms pass 0 as the file
 * attributes, the id-list form also adds SHGFI_PIDL, and the stat form passes the caller's lstat
 * through unchanged.
 */
#include "support/listview/ShellFileInfo.h"

uintptr_t ShellFileInfo(const std::string& path, uint32_t flags, platform::ShFileInfo& info) {
  return platform::GetShellFileInfo(path, 0, &info, flags);
}

uintptr_t ShellFileInfo(const uint8_t* idList, uint32_t flags, platform::ShFileInfo& info) {
  return platform::GetShellFileInfo(idList, 0, &info, flags | platform::SHGFI_PIDL);
}

uintptr_t ShellFileInfo(const std::string& path, const struct stat& st, uint32_t flags, platform::ShFileInfo& info) {
  return platform::GetShellFileInfo(path, st, &info, flags);
}

uint32_t ShellAttributes(const std::string& path, const struct stat& st) {
  platform::ShFileInfo info;
  // A zero result means the record was not filled, so dwAttributes is read only after a nonzero
  // result; otherwise 0 is returned.
  return ShellFileInfo(path, st, platform::SHGFI_ATTRIBUTES, info) != 0 ? info.dwAttributes : 0;
}

uint32_t ShellAttributes(const std::string& path) {
  platform::ShFileInfo info;
  return ShellFileInfo(path, platform::SHGFI_ATTRIBUTES, info) != 0 ? info.dwAttributes : 0;
}
