/*
 * Builds and reads the shell's item identifier lists. ItemIdListFromPath splits an absolute path,
 * checks each component and writes all items into one block from the shell's allocator.
 * PathFromItemIdList walks the items by their sizes back to a path.
 */
#include "platform/gui/ItemIdList.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/PathSplit.h"

namespace platform {
namespace {

class HeapAllocator : public ShellAllocator {
 public:
  // A request for zero bytes still gets a block of its own rather than a possible null.
  void* Alloc(size_t size) override { return std::malloc(size == 0 ? 1 : size); }
  void Free(void* block) override { std::free(block); }
};

void PutSize(uint8_t* at, uint16_t size) {
  // Little-endian: 0x0107 is stored as 0x07, 0x01.
  at[0] = static_cast<uint8_t>(size & 0xFF);
  at[1] = static_cast<uint8_t>(size >> 8);
}

}  // namespace

int32_t GetShellAllocator(ShellAllocator** allocator) {
  static HeapAllocator heap;
  if (!allocator) return static_cast<int32_t>(0x80070057);  // E_INVALIDARG
  *allocator = &heap;
  return 0;
}

uint16_t ItemSize(const uint8_t* item) {
  if (!item) return 0;
  return static_cast<uint16_t>(item[0] | (item[1] << 8));
}

std::string_view ItemComponent(const uint8_t* item) {
  uint16_t size = ItemSize(item);
  if (size < 2) return {};
  return std::string_view(reinterpret_cast<const char*>(item + 2), size - 2);
}

uint8_t* ItemIdListFromPath(std::string_view path) {
  if (path.empty() || path[0] != kPathSeparator) return nullptr;
  std::vector<std::string_view> parts;
  size_t pos = 1;
  // The <= makes the loop read the last component too, which has no separator after it.
  while (pos <= path.size()) {
    size_t next = path.find(kPathSeparator, pos);
    if (next == std::string_view::npos) next = path.size();
    std::string_view part = path.substr(pos, next - pos);
    pos = next + 1;
    if (part.empty()) continue;  // "//" and a trailing "/" name the same folder
    // The length limit keeps 2 + size within the 16-bit item size.
    if (part == "." || part == ".." || part.size() > kMaxItemComponent) return nullptr;
    parts.push_back(part);
  }
  // Each item needs two bytes for its size, plus two for the terminator. "/home/a.txt" needs 2 +
  // (2+4) + (2+5) = 15 bytes, and "/" needs only the 2-byte terminator.
  size_t total = 2;
  for (auto p : parts) total += 2 + p.size();
  ShellAllocator* allocator = nullptr;
  if (GetShellAllocator(&allocator) != 0) return nullptr;
  auto* list = static_cast<uint8_t*>(allocator->Alloc(total));
  if (!list) return nullptr;
  uint8_t* at = list;
  for (auto p : parts) {
    PutSize(at, static_cast<uint16_t>(2 + p.size()));
    std::memcpy(at + 2, p.data(), p.size());
    at += 2 + p.size();
  }
  PutSize(at, 0);
  return list;
}

std::string PathFromItemIdList(const uint8_t* list) {
  if (!list) return {};
  std::string path;
  // A size below 2 ends the walk, and the 0 terminator is such a size.
  for (const uint8_t* at = list; ItemSize(at) >= 2; at += ItemSize(at)) {
    path += kPathSeparator;
    path += ItemComponent(at);
  }
  return path.empty() ? "/" : path;
}

}  // namespace platform
