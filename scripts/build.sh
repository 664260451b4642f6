#!/usr/bin/env bash
# Configures and builds one configuration.
#   scripts/build.sh release   gcc, optimised, tests and benchmarks      -> build/release
#   scripts/build.sh asan      clang, ASan+UBSan, tests and fuzzers      -> build/asan
#   scripts/build.sh windows   MinGW-w64, 64-bit Windows, tests for Wine -> build/windows
#   scripts/build.sh windows32 MinGW-w64, 32-bit Windows (inspected only) -> build/windows32
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
kind="${1:-release}"
jobs="${JOBS:-$(nproc)}"
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
# A compiler cache, where the machine has one, shares objects between work trees.
if command -v ccache >/dev/null; then
  gen+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
case "$kind" in
  release)
    cmake -S "$root" -B "$root/build/release" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc -DMONITOR_BENCH=ON ;;
  asan)
    cmake -S "$root" -B "$root/build/asan" "${gen[@]}" -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
      -DMONITOR_SANITIZE=ON -DMONITOR_FUZZ=ON -DMONITOR_BENCH=OFF ;;
  windows|windows32)
    toolchain=windows-x86_64
    [ "$kind" = windows32 ] && toolchain=windows-i686
    cmake -S "$root" -B "$root/build/$kind" "${gen[@]}" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/$toolchain.cmake" -DMONITOR_BENCH=OFF ;;
  *) echo "usage: $0 release|asan|windows|windows32" >&2; exit 2 ;;
esac
# BUILD_TARGETS (space-separated) builds only those targets of the configuration.
targets=()
for t in ${BUILD_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$root/build/$kind" -j "$jobs" "${targets[@]}"
