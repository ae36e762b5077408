#pragma once
// Path arrays with slots 1..n kept in ascending order of their upper-case forms (the keys of
// namecase::FoldKey, compared byte by byte), and the halving search over such an array.
#include <cstdint>
#include <string>
#include <vector>

namespace dirreader {

// Sorts slots 1..n in place by the upper-case forms (quick sort, not stable); slot 0 is not touched.
void SortTextArray(std::vector<std::string>& array);

// The slot in low..high whose upper-case form equals key (a FoldKey), 0 when none does.
int32_t FindInSortedArray(const std::string& key, const std::vector<std::string>& array,
                          int32_t low, int32_t high);

// (low + high) / 2 rounded to the nearest whole number, halves to the even neighbour.
int64_t HalfEvenMiddle(int64_t low, int64_t high);

}  // namespace dirreader
