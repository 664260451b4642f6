#pragma once
// A benchmark measures only a correct result: a wrong one ends the run with a failure, so that a
// short run of every benchmark in CI (scripts/test.sh) catches it; figures are not judged there.

#include <cstdio>
#include <cstdlib>
#include <string>

inline void BenchCheck(bool ok, const std::string& what) {
    if (ok) return;
    std::fprintf(stderr, "benchmark check failed: %s\n", what.c_str());
    std::fflush(stderr);
    std::exit(1);
}
