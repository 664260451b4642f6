#!/usr/bin/env bash
# Runs every fuzzer of the sanitizer build for a bounded time each.
#   scripts/fuzz.sh [SECONDS]   (default 60 per fuzzer)
# Everything a run writes stays under build/asan: the working corpus (seeded from a copy of
# fuzz/corpus/NAME, so the repository is never written), the log, and crash, leak and time-out
# inputs (build/asan/fuzz-artifacts/NAME/). The last "cov:" line of each run is printed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
# One input that runs this long is a hang, not a slow case.
per_input="${FUZZ_INPUT_TIMEOUT:-10}"
build="$root/build/asan"
status=0
shopt -s nullglob
fuzzers=()
for fuzzer in "$build"/fuzz/*/fuzz_*; do
  [ -f "$fuzzer" ] && [ -x "$fuzzer" ] && fuzzers+=("$fuzzer")
done
if [ ${#fuzzers[@]} -eq 0 ]; then
  echo "fuzz: no fuzzer under $build/fuzz (build it with: bash scripts/build.sh asan)" >&2
  exit 1
fi
for fuzzer in "${fuzzers[@]}"; do
  name="$(basename "$fuzzer")"
  corpus="$build/fuzz-corpus/$name"
  artifacts="$build/fuzz-artifacts/$name"
  log="$build/fuzz-logs/$name.log"
  mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
  if [ -d "$root/fuzz/corpus/$name" ]; then
    cp -n "$root/fuzz/corpus/$name"/* "$corpus"/ 2>/dev/null || true
  fi
  echo "fuzz: $name for ${seconds}s"
  # Run from the artifacts folder: anything a fuzzer drops in its working folder lands there too.
  if ! (cd "$artifacts" && UBSAN_OPTIONS=print_stacktrace=1 "$fuzzer" -max_total_time="$seconds" \
        -timeout="$per_input" -rss_limit_mb=2048 -artifact_prefix="$artifacts/" \
        -print_final_stats=1 "$corpus" >"$log" 2>&1); then
    status=1
    tail -40 "$log"
  fi
  grep -E '(#[0-9]+).*cov: ' "$log" | tail -1 | sed "s/^/fuzz: $name: /" || true
done
exit $status
