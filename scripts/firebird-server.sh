#!/usr/bin/env bash
# Starts or stops the local Firebird server (loopback only). Containers have no
# systemd, so the init script is called directly. Safe to call when it already runs.
set -uo pipefail
action="${1:-start}"
init=/etc/init.d/firebird3.0
[ -x "$init" ] || { echo "firebird-server: $init not found; run tools/install-deps.sh" >&2; exit 1; }
case "$action" in
  start)
    if ! (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; then
      "$init" start >/dev/null 2>&1 || true
      for _ in $(seq 1 50); do
        (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null && break
        sleep 0.1
      done
    fi
    (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null || { echo "firebird-server: server did not start" >&2; exit 1; } ;;
  stop) "$init" stop >/dev/null 2>&1 || true ;;
  *) echo "usage: $0 start|stop" >&2; exit 2 ;;
esac
