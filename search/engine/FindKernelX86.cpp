// Vector kernels for x86-64: SSE2 (every x86-64 processor) and AVX2 (chosen at run time).
// Per block of positions, each filter byte is masked (case-insensitive) and compared; the positions
// where both filter bytes fit become a bit mask whose bits are checked in full.
#include <immintrin.h>

#include <cstdint>

#include "search/engine/FindKernel.h"

namespace findkernel {
namespace {

// Checks the candidates of one block (bit j = position at + j) in order.
inline bool CheckMask(const Filter& f, const unsigned char* d, size_t at, uint64_t mask, size_t& work,
                      Outcome& out) {
  while (mask) {
    size_t pos = at + static_cast<size_t>(__builtin_ctzll(mask));
    if (MatchesAt(f, d + pos)) {
      out = {pos, false};
      return true;
    }
    work += f.checkCost;
    if (OverBudget(work, pos)) {
      out = {pos + 1, true};
      return true;
    }
    mask &= mask - 1;
  }
  return false;
}

inline Outcome Tail(const Filter& f, const unsigned char* d, size_t from, size_t last, size_t work) {
  for (size_t i = from; i <= last; ++i) {
    if (!Fits(d[i + f.offset1], f.value1, f.mask1) || !Fits(d[i + f.offset2], f.value2, f.mask2)) continue;
    if (MatchesAt(f, d + i)) return {i, false};
    work += f.checkCost;
    if (OverBudget(work, i)) return {i + 1, true};
  }
  return {};
}

template <bool Masked>
__attribute__((target("avx2"))) inline __m256i Hits32(const unsigned char* p, const Filter& f,
                                                      __m256i v1, __m256i m1, __m256i v2,
                                                      __m256i m2) {
  __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + f.offset1));
  __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + f.offset2));
  if (Masked) {
    x = _mm256_or_si256(x, m1);
    y = _mm256_or_si256(y, m2);
  }
  return _mm256_and_si256(_mm256_cmpeq_epi8(x, v1), _mm256_cmpeq_epi8(y, v2));
}

// Positions where the first filter byte fit (e) and the second one fits too.
__attribute__((target("avx2"))) inline uint64_t Bits(__m256i e, __m256i y, __m256i v) {
  return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_and_si256(e, _mm256_cmpeq_epi8(y, v))));
}

template <bool Masked>
__attribute__((target("avx2"))) Outcome FindAvx2(const Filter& f, const unsigned char* d, size_t n) {
  if (n < f.length) return {};
  const size_t last = n - f.length;  // last possible start
  const size_t count = last + 1;     // number of possible starts
  const __m256i v1 = _mm256_set1_epi8(static_cast<char>(f.value1));
  const __m256i m1 = _mm256_set1_epi8(static_cast<char>(f.mask1));
  const __m256i v2 = _mm256_set1_epi8(static_cast<char>(f.value2));
  const __m256i m2 = _mm256_set1_epi8(static_cast<char>(f.mask2));
  size_t work = 0;
  Outcome out;
  size_t i = 0;
  if (count >= 256) {
    // The first block unaligned; from then on the first filter byte alone is looked for, in
    // aligned loads of 128 bytes, and only blocks where it occurs are tested for both.
    uint64_t head = static_cast<uint32_t>(_mm256_movemask_epi8(Hits32<Masked>(d, f, v1, m1, v2, m2)));
    if (head && CheckMask(f, d, 0, head, work, out)) return out;
    i = 32 - (reinterpret_cast<uintptr_t>(d + f.offset1) & 31);
    for (; i + 128 <= count; i += 128) {
      const __m256i* p = reinterpret_cast<const __m256i*>(d + i + f.offset1);
      __m256i a0 = _mm256_load_si256(p), a1 = _mm256_load_si256(p + 1);
      __m256i a2 = _mm256_load_si256(p + 2), a3 = _mm256_load_si256(p + 3);
      if (Masked) {
        a0 = _mm256_or_si256(a0, m1);
        a1 = _mm256_or_si256(a1, m1);
        a2 = _mm256_or_si256(a2, m1);
        a3 = _mm256_or_si256(a3, m1);
      }
      __m256i e0 = _mm256_cmpeq_epi8(a0, v1), e1 = _mm256_cmpeq_epi8(a1, v1);
      __m256i e2 = _mm256_cmpeq_epi8(a2, v1), e3 = _mm256_cmpeq_epi8(a3, v1);
      __m256i any = _mm256_or_si256(_mm256_or_si256(e0, e1), _mm256_or_si256(e2, e3));
      if (_mm256_testz_si256(any, any)) continue;
      // The second filter byte for all four blocks at once: no branch on which block had a hit.
      const unsigned char* q = d + i + f.offset2;
      __m256i y0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
      __m256i y1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + 32));
      __m256i y2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + 64));
      __m256i y3 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + 96));
      if (Masked) {
        y0 = _mm256_or_si256(y0, m2);
        y1 = _mm256_or_si256(y1, m2);
        y2 = _mm256_or_si256(y2, m2);
        y3 = _mm256_or_si256(y3, m2);
      }
      uint64_t low = Bits(e0, y0, v2) | Bits(e1, y1, v2) << 32;
      uint64_t high = Bits(e2, y2, v2) | Bits(e3, y3, v2) << 32;
      if (low && CheckMask(f, d, i, low, work, out)) return out;
      if (high && CheckMask(f, d, i + 64, high, work, out)) return out;
    }
  }
  for (; i + 32 <= count; i += 32) {
    uint64_t mask = static_cast<uint32_t>(_mm256_movemask_epi8(Hits32<Masked>(d + i, f, v1, m1, v2, m2)));
    if (mask && CheckMask(f, d, i, mask, work, out)) return out;
  }
  if (i < count) {
    if (count < 32) return Tail(f, d, i, last, work);
    // One more block that ends at the last start; the positions before i are done already.
    size_t at = count - 32;
    uint64_t mask = static_cast<uint32_t>(_mm256_movemask_epi8(Hits32<Masked>(d + at, f, v1, m1, v2, m2)));
    mask &= ~0ull << (i - at);
    if (mask && CheckMask(f, d, at, mask, work, out)) return out;
  }
  return {};
}

template <bool Masked>
inline __m128i Hits16(const unsigned char* p, const Filter& f, __m128i v1, __m128i m1, __m128i v2,
                      __m128i m2) {
  __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + f.offset1));
  __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + f.offset2));
  if (Masked) {
    x = _mm_or_si128(x, m1);
    y = _mm_or_si128(y, m2);
  }
  return _mm_and_si128(_mm_cmpeq_epi8(x, v1), _mm_cmpeq_epi8(y, v2));
}

template <bool Masked>
Outcome FindSse2(const Filter& f, const unsigned char* d, size_t n) {
  if (n < f.length) return {};
  const size_t last = n - f.length;
  const size_t count = last + 1;
  const __m128i v1 = _mm_set1_epi8(static_cast<char>(f.value1));
  const __m128i m1 = _mm_set1_epi8(static_cast<char>(f.mask1));
  const __m128i v2 = _mm_set1_epi8(static_cast<char>(f.value2));
  const __m128i m2 = _mm_set1_epi8(static_cast<char>(f.mask2));
  size_t work = 0;
  Outcome out;
  size_t i = 0;
  for (; i + 32 <= count; i += 32) {
    __m128i h0 = Hits16<Masked>(d + i, f, v1, m1, v2, m2);
    __m128i h1 = Hits16<Masked>(d + i + 16, f, v1, m1, v2, m2);
    uint64_t mask = static_cast<uint32_t>(_mm_movemask_epi8(h0)) |
                    (static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(h1))) << 16);
    if (mask && CheckMask(f, d, i, mask, work, out)) return out;
  }
  for (; i + 16 <= count; i += 16) {
    uint64_t mask = static_cast<uint32_t>(_mm_movemask_epi8(Hits16<Masked>(d + i, f, v1, m1, v2, m2)));
    if (mask && CheckMask(f, d, i, mask, work, out)) return out;
  }
  if (i < count) {
    if (count < 16) return Tail(f, d, i, last, work);
    size_t at = count - 16;
    uint64_t mask = static_cast<uint32_t>(_mm_movemask_epi8(Hits16<Masked>(d + at, f, v1, m1, v2, m2)));
    mask &= ~0ull << (i - at);
    if (mask && CheckMask(f, d, at, mask, work, out)) return out;
  }
  return {};
}

Outcome DispatchAvx2(const Filter& f, const unsigned char* d, size_t n) {
  return f.masked ? FindAvx2<true>(f, d, n) : FindAvx2<false>(f, d, n);
}

Outcome DispatchSse2(const Filter& f, const unsigned char* d, size_t n) {
  return f.masked ? FindSse2<true>(f, d, n) : FindSse2<false>(f, d, n);
}

}  // namespace

FindFn BestKernel() {
  static const FindFn best = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? &DispatchAvx2 : &DispatchSse2;
  }();
  return best;
}

std::vector<FindFn> AllKernels() {
  std::vector<FindFn> all{PortableKernel(), &DispatchSse2};
  if (BestKernel() == &DispatchAvx2) all.push_back(&DispatchAvx2);
  return all;
}

}  // namespace findkernel
