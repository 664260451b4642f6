#pragma once
// The figures the timing programs report: the median of the repetitions, in seconds.

#include <algorithm>
#include <chrono>
#include <vector>

inline double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline double Segundos(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}
