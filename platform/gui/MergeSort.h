#pragma once
// A stable bottom-up merge sort that stays within its arrays whatever the comparison answers:
// compare functions of callers may contradict themselves (equal keys that always compare as
// "greater"), which std::sort does not allow.
#include <cstddef>
#include <utility>
#include <vector>

namespace platform {

// goesFirst(right, left): true when the element of the right run is to be placed before the one
// of the left run.
template <typename T, typename GoesFirst>
void MergeSort(std::vector<T>& items, GoesFirst goesFirst) {
  const size_t n = items.size();
  if (n < 2) return;
  std::vector<T> merged(n);
  for (size_t width = 1; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      size_t mid = lo + width < n ? lo + width : n;
      size_t hi = lo + 2 * width < n ? lo + 2 * width : n;
      size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) merged[k++] = goesFirst(items[j], items[i]) ? items[j++] : items[i++];
      while (i < mid) merged[k++] = items[i++];
      while (j < hi) merged[k++] = items[j++];
    }
    std::swap(items, merged);
  }
}

}  // namespace platform
