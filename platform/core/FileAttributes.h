#pragma once
// File attribute bits as the system knows them, mapped from POSIX (see AttributesFromMode).
#include <cstdint>
#include <sys/types.h>

namespace platform {

constexpr uint32_t kAttrReadOnly = 0x1;    // no write bit for anyone
constexpr uint32_t kAttrHidden = 0x2;      // name starts with "."
constexpr uint32_t kAttrSystem = 0x4;      // FIFO, socket, device: never opened
constexpr uint32_t kAttrDirectory = 0x10;
constexpr uint32_t kAttrArchive = 0x20;    // every regular file
constexpr uint32_t kAttrReparse = 0x400;   // symbolic link: reported, never entered
constexpr uint32_t kInvalidAttributes = 0xFFFFFFFFu;

// Attributes of an entry from its lstat mode and its name.
uint32_t AttributesFromMode(mode_t mode, const char* name);

// GetFileAttributes: the attributes of a path (not following a final symbolic link), or
// kInvalidAttributes when it does not exist.
uint32_t AttributesOf(const char* path);

}  // namespace platform
