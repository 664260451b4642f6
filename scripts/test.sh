#!/usr/bin/env bash
# Installs what is needed, builds both configurations and runs every test:
# the format check, the optimised build, the sanitizer build, and each fuzzer for a bounded time.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

# Arrows between folders point down the layers only, and no folders include each other.
bash scripts/check-layers.sh

bash tools/install-deps.sh

# The shared-database tests talk to a Firebird server on loopback.
bash scripts/firebird-server.sh start

export QT_QPA_PLATFORM=offscreen
status=0
# A test has this long unless it sets its own TIMEOUT: one lock wait cannot eat the whole run.
test_timeout="${TEST_TIMEOUT:-300}"

bash scripts/check-format.sh || status=1

bash scripts/build.sh release
# The service unit and desktop entries as scripts/install.sh lays them out (a few seconds).
bash scripts/check-packaging.sh || status=1
ctest --test-dir build/release --output-on-failure -j 2 --timeout "$test_timeout" || status=1
# Every benchmark once, briefly: their result checks run; the figures are not judged here.
bash scripts/bench.sh --check >build/release/bench-check.log 2>&1 || { status=1; tail -40 build/release/bench-check.log; }

# LeakSanitizer is on; each suite that loads the Firebird client turns it off for itself
# (add_project_test in cmake/ProjectHelpers.cmake).
bash scripts/build.sh asan
UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan --output-on-failure -j 2 --timeout "$test_timeout" || status=1

bash scripts/fuzz.sh "${FUZZ_SECONDS:-60}" || status=1

# The Windows build: cross-built for 64 and 32 bits, its suites and tools run under 64-bit Wine.
bash scripts/test-windows.sh || status=1

exit $status
