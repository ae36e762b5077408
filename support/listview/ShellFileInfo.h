#pragma once
// The shell's file information for a path, as the list support and the result list ask for it.
// QtCore only, so that the command-line program can use it too.
#include <cstdint>
#include <string>

#include "platform/gui/ShellInfo.h"

// SHGetFileInfo with file attributes 0: the call's result, the record filled.
uintptr_t ShellFileInfo(const std::string& path, uint32_t flags, platform::ShFileInfo& info);
// The same for an item identifier list (SHGFI_PIDL is added).
uintptr_t ShellFileInfo(const uint8_t* idList, uint32_t flags, platform::ShFileInfo& info);
// The same for a path whose lstat (st) the caller has just made.
uintptr_t ShellFileInfo(const std::string& path, const struct stat& st, uint32_t flags, platform::ShFileInfo& info);

// The shell's attribute flags of a path (SFGAO_...), 0 when the shell gives none.
uint32_t ShellAttributes(const std::string& path);
uint32_t ShellAttributes(const std::string& path, const struct stat& st);
