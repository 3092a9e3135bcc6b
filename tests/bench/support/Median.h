#pragma once
// The median of timing samples, the figure the benchmarks report (0 for none).

#include <algorithm>
#include <vector>

namespace benchsupport {

inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace benchsupport
