#!/usr/bin/env bash
# Builds the optimised configuration and runs every benchmark.
#   scripts/bench.sh [FILTER]   FILTER: a part of a benchmark executable's name (data, sat_cfe, ...)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
filter="${1:-}"
bash "$root/scripts/build.sh" release >/dev/null
shopt -s nullglob
for bench in "$root"/build/release/bench/*/*; do
  [ -f "$bench" ] && [ -x "$bench" ] || continue
  case "$(basename "$bench")" in *"$filter"*) ;; *) continue ;; esac
  echo "== $(basename "$bench")"
  (cd "$(dirname "$bench")" && "$bench" --benchmark_counters_tabular=true)
done
