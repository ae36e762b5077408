#pragma once
// Item identifier lists of our shell. An item is a 16-bit little-endian size that counts the whole
// item including those two bytes, followed by the bytes of one path component; a 16-bit 0 ends the
// list. An absolute list starts at the desktop, which is the root folder "/": "/home/a.txt" is the
// items "home" and "a.txt"; only "/" separates ("a\b" is one item). Lists handed out by the shell
// are allocated with its allocator.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The shell's allocator (IMalloc).
class ShellAllocator {
 public:
  virtual ~ShellAllocator() = default;
  virtual void* Alloc(size_t size) = 0;
  virtual void Free(void* block) = 0;
};

// SHGetMalloc: the shell's allocator; the result code is 0 (S_OK) on success.
int32_t GetShellAllocator(ShellAllocator** allocator);

constexpr size_t kMaxItemComponent = 0xFFFF - 2;

// The absolute list of an absolute path (bytes), allocated with the shell's allocator; null for a
// path that is not absolute, has a "." or ".." component, or a component too long for an
// item. "/" gives the empty list (the desktop).
uint8_t* ItemIdListFromPath(std::string_view absolutePath);
// The path an absolute list names ("/" for the empty list); empty for null.
std::string PathFromItemIdList(const uint8_t* idList);
// The bytes of the component one item holds.
std::string_view ItemComponent(const uint8_t* item);
// The 16-bit size at an item.
uint16_t ItemSize(const uint8_t* item);

}  // namespace platform
