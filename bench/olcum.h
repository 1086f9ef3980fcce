#pragma once
// What the benchmark programs make of their rounds: the median, or the cheapest round (the one
// least disturbed by whatever else the machine did). Both are 0 for no rounds.

#include <algorithm>
#include <vector>

namespace dorava::bench {

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

inline double enAz(const std::vector<double> &v)
{
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

} // namespace dorava::bench
