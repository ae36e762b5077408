#include "support/listview/ShellFileInfo.h"

uintptr_t ShellFileInfo(const std::string& path, uint32_t flags, platform::ShFileInfo& info) {
  return platform::GetShellFileInfo(path, 0, &info, flags);
}

uintptr_t ShellFileInfo(const uint8_t* idList, uint32_t flags, platform::ShFileInfo& info) {
  return platform::GetShellFileInfo(idList, 0, &info, flags | platform::SHGFI_PIDL);
}

uint32_t ShellAttributes(const std::string& path) {
  platform::ShFileInfo info;
  return ShellFileInfo(path, platform::SHGFI_ATTRIBUTES, info) != 0 ? info.dwAttributes : 0;
}
