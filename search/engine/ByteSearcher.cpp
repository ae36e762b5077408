/*
 * Prepare picks two filter offsets in the needle by byte rarity from ByteFrequency, counting both
 * cases of a letter when folding. For each offset it records a mask of the bits in which the two
 * cases differ. Find hands that filter, with the needle or its upper-case form, to the kernel.
 * When the kernel reports it gave up, the rest of the block from its position is searched by
 * FindLinear, which runs memmem over the data or over a folded copy.
 */
#include "search/engine/ByteSearcher.h"

#include <string.h>  // memmem

#include "platform/core/CodePage1252.h"
#include "search/engine/ByteFrequency.h"

void ByteSearcher::Prepare(std::string_view needle, int compareMode) {
  m_needle.assign(needle);
  m_fold = compareMode != 0;
  m_folded = m_fold ? cp1252::Upper(needle) : std::string();
  m_filter = {};
  m_find = findkernel::BestKernel();
  const size_t n = m_needle.size();
  // An empty needle leaves the filter zeroed; Find returns 0 before the filter is used.
  if (n == 0) return;

  const unsigned char* up = cp1252::UpperTable();
  const unsigned char* low = cp1252::LowerTable();
  const auto& common = ByteFrequency();
  auto other = [&](unsigned char b) -> unsigned char {
    if (!m_fold) return b;
    // The other-case byte is the upper form when upper-casing changes b, else the lower form. A
    // byte without a case pair gives itself.
    return up[b] != b ? up[b] : low[b];
  };
  auto cost = [&](size_t i) {
    unsigned char b = static_cast<unsigned char>(m_needle[i]);
    unsigned char o = other(b);
    // Both cases are summed because the filter must accept either; in folding mode 'e' costs
    // common['e'] + common['E'].
    return o == b ? common[b] : common[b] + common[o];
  };
  auto sameClass = [&](size_t i, size_t j) {
    unsigned char a = static_cast<unsigned char>(m_needle[i]), b = static_cast<unsigned char>(m_needle[j]);
    return a == b || (m_fold && up[a] == up[b]);
  };

  size_t first = 0;
  // Strict < keeps the earliest offset among equal costs.
  for (size_t i = 1; i < n; ++i)
    if (cost(i) < cost(first)) first = i;
  // The second filter byte: the rarest at another offset, of another value where there is one.
  size_t second = first;
  bool secondDiffers = false;
  for (size_t i = 0; i < n; ++i) {
    if (i == first) continue;
    bool differs = !sameClass(i, first);
    // Any other offset beats none, then a differing byte beats a same-class one, then the lower
    // cost wins within the same kind. A one-byte needle keeps second equal to first.
    if (second == first || (differs && !secondDiffers) ||
        (differs == secondDiffers && cost(i) < cost(second))) {
      second = i;
      secondDiffers = differs;
    }
  }

  unsigned char b1 = static_cast<unsigned char>(m_needle[first]);
  unsigned char b2 = static_cast<unsigned char>(m_needle[second]);
  m_filter.length = n;
  m_filter.checkCost = n;
  m_filter.offset1 = first;
  m_filter.offset2 = second;
  // 'a' (0x61) and 'A' (0x41) differ in 0x20, giving mask 0x20 and value 0x61; setting that bit in
  // either case gives the value. Without folding the mask is 0 and the value is the byte itself.
  m_filter.mask1 = static_cast<unsigned char>(b1 ^ other(b1));
  m_filter.value1 = static_cast<unsigned char>(b1 | m_filter.mask1);
  m_filter.mask2 = static_cast<unsigned char>(b2 ^ other(b2));
  m_filter.value2 = static_cast<unsigned char>(b2 | m_filter.mask2);
  // Records whether either filter byte has a case pair at all.
  m_filter.masked = m_filter.mask1 != 0 || m_filter.mask2 != 0;
}

size_t ByteSearcher::Find(const unsigned char* data, size_t size) const {
  const size_t n = m_needle.size();
  if (n == 0) return 0;
  if (size < n) return npos;
  findkernel::Filter f = m_filter;
  // In folding mode the kernel is given the upper-case needle and the upper-case table.
  f.needle = reinterpret_cast<const unsigned char*>(m_fold ? m_folded.data() : m_needle.data());
  f.upper = m_fold ? cp1252::UpperTable() : nullptr;
  findkernel::Outcome o = m_find(f, data, size);
  if (!o.gaveUp) return o.pos;
  // The linear search restarts at the kernel's position, and its offset is shifted back by that
  // position.
  size_t rest = FindLinear(data + o.pos, size - o.pos);
  return rest == npos ? npos : o.pos + rest;
}

// Linear in the size whatever the needle: glibc's memmem is a two-way search. The
// case-insensitive form folds the data block by block into a scratch copy first.
size_t ByteSearcher::FindLinear(const unsigned char* data, size_t size) const {
  const size_t n = m_needle.size();
  if (size < n) return npos;
  if (!m_fold) {
    const void* hit = memmem(data, size, m_needle.data(), n);
    return hit ? static_cast<size_t>(static_cast<const unsigned char*>(hit) - data) : npos;
  }
  // One searcher serves every worker of a run: the scratch copy is each thread's own.
  thread_local std::string scratch;
  const unsigned char* up = cp1252::UpperTable();
  // Each block is at least 65536 bytes and at least four needle lengths.
  const size_t block = n * 4 > 65536 ? n * 4 : 65536;
  // Blocks overlap by n - 1 bytes so that a match straddling a border is found in the next block;
  // with n = 5 they start at 0, 65532, 131064 and so on.
  for (size_t at = 0; at + n <= size; at += block - (n - 1)) {
    size_t len = size - at < block ? size - at : block;
    scratch.resize(len);
    for (size_t i = 0; i < len; ++i) scratch[i] = static_cast<char>(up[data[at + i]]);
    const void* hit = memmem(scratch.data(), len, m_folded.data(), n);
    if (hit) return at + static_cast<size_t>(static_cast<const char*>(hit) - scratch.data());
    // Once a block has reached the end of the data, there is nothing left to search.
    if (at + len >= size) break;
  }
  return npos;
}
