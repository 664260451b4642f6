#!/usr/bin/env bash
# Runs every fuzzer of the sanitizer build for a bounded time each.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
status=0
shopt -s nullglob
for fuzzer in "$root"/build/asan/fuzz/*/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name="$(basename "$fuzzer")"
  corpus="$root/build/asan/fuzz-corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  [ -d "$root/fuzz/corpus/$name" ] && seeds=("$root/fuzz/corpus/$name")
  echo "fuzz: $name for ${seconds}s"
  ASAN_OPTIONS=detect_leaks=0 "$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 \
      "$corpus" "${seeds[@]}" >"$corpus.log" 2>&1 || { status=1; tail -40 "$corpus.log"; }
done
exit $status
