// Wall-clock seconds and the median of a few runs.
#pragma once
#include <algorithm>
#include <chrono>
#include <vector>

namespace questions {

// steady_clock never jumps with changes to the system clock. The time covers everything work does,
// including frees.
template <typename Work>
double secondsOf(Work&& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Sorts a copy and returns 0 for no values. An even count averages the middle two, so {3,1,4,2}
// gives 2.5.
inline double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

} // namespace questions
