#!/usr/bin/env bash
# Builds the optimised configuration and runs the benchmarks.
#   scripts/bench.sh [FILTER] [BENCHMARK OPTIONS...]
#       FILTER: a part of a benchmark executable's name (data, sat_cfe, ...); "" for all.
#       Each figure is a median of 5 repetitions unless the options name their own count
#       (e.g. scripts/bench.sh data --benchmark_repetitions=9).
#   scripts/bench.sh --check
#       every benchmark once, briefly, so that their result checks run (scripts/test.sh); a failed
#       check fails the script. The figures of such a run mean nothing.
# Besides the Google Benchmark programs, "terminais" (bench/terminais/terminais.sh) measures the
# sales per minute of 1, 2 and 4 terminals on one database of the local Firebird server.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
filter="${1:-}"
[ $# -gt 0 ] && shift
bash "$root/scripts/build.sh" release >/dev/null
shopt -s nullglob
status=0
found=0
for bench in "$root"/build/release/bench/*/*; do
  [ -f "$bench" ] && [ -x "$bench" ] || continue
  case "$(basename "$bench")" in *"$filter"*) ;; *) continue ;; esac
  found=1
  echo "== $(basename "$bench")"
  if [ $check -eq 1 ]; then
    (cd "$(dirname "$bench")" && "$bench" --benchmark_min_time=0 --benchmark_repetitions=1 "$@") || { status=1; echo "bench: $(basename "$bench") failed"; }
  else
    (cd "$(dirname "$bench")" && "$bench" --benchmark_counters_tabular=true "$@")
  fi
done
# Several terminals: worker processes driven by a script (bench/terminais/README.md).
case "terminais" in
  *"$filter"*)
    found=1
    echo "== terminais"
    if [ $check -eq 1 ]; then
      bash "$root/bench/terminais/terminais.sh" "$root/build/release" --check || { status=1; echo "bench: terminais failed"; }
    else
      bash "$root/bench/terminais/terminais.sh" "$root/build/release" "$@"
    fi ;;
esac
if [ $found -eq 0 ]; then
  echo "bench: no benchmark under $root/build/release/bench" >&2
  exit 1
fi
exit $status
