#!/usr/bin/env bash
# Checks the service unit and the desktop entry as they are installed: scripts/install.sh lays out
# a throw-away installation, then `systemd-analyze verify` reads the unit (offline; no running
# systemd is needed) and desktop-file-validate the desktop entries. Any warning fails the check.
# Needs the release build (BUILD_DIR, default build/release) for the programs the unit names.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
for tool in systemd-analyze desktop-file-validate; do
  command -v "$tool" >/dev/null || { echo "check-packaging: $tool missing; run tools/install-deps.sh" >&2; exit 1; }
done
prefix="$(mktemp -d "${TMPDIR:-/tmp}/monitor-sat-check.XXXXXX")"
trap 'rm -rf "$prefix"' EXIT
bash "$root/scripts/install.sh" --files-only --caixa 001 --emulator "$prefix/monitor-sat" >/dev/null

status=0
report() {  # report NAME OUTPUT RC
  if [ "$3" -ne 0 ] || [ -n "$2" ]; then
    echo "check-packaging: $1" >&2
    printf '%s\n' "$2" >&2
    status=1
  fi
}
set +e
out=$(systemd-analyze verify "$prefix/monitor-sat/share/monitor-sat.service" 2>&1); rc=$?
report "systemd-analyze verify monitor-sat.service" "$out" $rc
if [ -f "$prefix/monitor-sat/share/sat-hub.service" ]; then
  out=$(systemd-analyze verify "$prefix/monitor-sat/share/sat-hub.service" 2>&1); rc=$?
  report "systemd-analyze verify sat-hub.service" "$out" $rc
fi
for entry in "$root/packaging/monitor-sat.desktop" "$prefix/monitor-sat/share/autostart/monitor-sat.desktop"; do
  out=$(desktop-file-validate "$entry" 2>&1); rc=$?
  report "desktop-file-validate $entry" "$out" $rc
done
set -e
[ $status -ne 0 ] || echo "check-packaging: unit and desktop entries valid"
exit $status
