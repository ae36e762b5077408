#include "dirreader/SortedArray.h"

#include <utility>

#include "platform/core/NameCase.h"

namespace dirreader {

int64_t HalfEvenMiddle(int64_t low, int64_t high) {
  int64_t sum = low + high;
  int64_t half = sum / 2;  // the slots are never negative
  if (sum % 2 == 0) return half;
  return half % 2 == 0 ? half : half + 1;
}

namespace {
// The quick sort over slots low..high. The smaller side recurses and the larger one loops, so a bad
// pivot sequence cannot exhaust the stack; the sides are disjoint, so the result is the same as
// sorting the left side first.
void QuickSort(std::vector<std::string>& keys, std::vector<std::string>& array, int64_t low,
               int64_t high) {
  while (low < high) {
    int64_t i = low, j = high;
    const std::string pivot = keys[static_cast<size_t>(HalfEvenMiddle(low, high))];
    do {
      while (keys[static_cast<size_t>(i)] < pivot) ++i;
      while (keys[static_cast<size_t>(j)] > pivot) --j;
      if (i <= j) {
        std::swap(keys[static_cast<size_t>(i)], keys[static_cast<size_t>(j)]);
        std::swap(array[static_cast<size_t>(i)], array[static_cast<size_t>(j)]);
        ++i;
        --j;
      }
    } while (i <= j);
    if (j - low < high - i) {
      if (low < j) QuickSort(keys, array, low, j);
      low = i;
    } else {
      if (i < high) QuickSort(keys, array, i, high);
      high = j;
    }
  }
}
}  // namespace

void SortTextArray(std::vector<std::string>& array) {
  if (array.size() < 3) return;  // n := size - 1 must be greater than 1
  // Upper-case forms once per slot instead of once per comparison.
  std::vector<std::string> keys(array.size());
  for (size_t k = 1; k < array.size(); ++k) keys[k] = namecase::FoldKey(array[k]);
  QuickSort(keys, array, 1, static_cast<int64_t>(array.size()) - 1);
}

int32_t FindInSortedArray(const std::string& key, const std::vector<std::string>& array,
                          int32_t low, int32_t high) {
  if (array.empty()) return 0;
  if (low < 0) low = 0;
  if (high > static_cast<int64_t>(array.size()) - 1) high = static_cast<int32_t>(array.size() - 1);
  while (static_cast<int64_t>(high) - low > 3) {
    int32_t middle = static_cast<int32_t>(HalfEvenMiddle(low, high));
    std::string upper = namecase::FoldKey(array[static_cast<size_t>(middle)]);
    if (upper == key) return middle;
    if (key > upper) low = middle;
    else high = middle;
  }
  for (int32_t k = low; k <= high; ++k)
    if (namecase::FoldKey(array[static_cast<size_t>(k)]) == key) return k;
  return 0;
}

}  // namespace dirreader
