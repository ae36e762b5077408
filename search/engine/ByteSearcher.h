#pragma once
// A prepared search for one byte string (the search bytes) in blocks of memory, exact or
// case-insensitive by the Windows-1252 letter pairs. Prepared once per run, used for every block.
//
// Candidates are found by a vector filter on two rare bytes of the needle (both cases of each in
// case-insensitive mode) and then checked in full. Needles whose candidates keep failing a long
// check switch to a linear-time search for the rest of the block, so no input makes it quadratic.
#include <cstddef>
#include <string>
#include <string_view>

#include "search/engine/FindKernel.h"

class ByteSearcher {
 public:
  static constexpr size_t npos = static_cast<size_t>(-1);

  ByteSearcher() = default;
  ByteSearcher(std::string_view needle, int compareMode) { Prepare(needle, compareMode); }

  // compareMode 0: bytes equal; any other value: equal under Windows-1252 case folding.
  void Prepare(std::string_view needle, int compareMode);

  // Runs the given kernel instead of the machine's best (after Prepare; tests compare them).
  void UseKernel(findkernel::FindFn kernel) { m_find = kernel; }

  const std::string& Needle() const { return m_needle; }
  int CompareMode() const { return m_fold ? 1 : 0; }
  size_t Length() const { return m_needle.size(); }

  // Offset of the first occurrence in data[0, size), or npos. An empty needle is found at 0.
  size_t Find(const unsigned char* data, size_t size) const;
  size_t Find(std::string_view text) const {
    return Find(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  }

 private:
  size_t FindLinear(const unsigned char* data, size_t size) const;

  std::string m_needle;
  std::string m_folded;  // upper-case form, for the case-insensitive check
  bool m_fold = false;
  findkernel::Filter m_filter{};
  findkernel::FindFn m_find = nullptr;
};
