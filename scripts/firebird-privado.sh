#!/usr/bin/env bash
# A Firebird 3 server of its own in FOLDER, for tests that stop and start the server under a
# running monitor: its own configuration, lock folder, security database and port on loopback.
# It never touches the shared server of scripts/firebird-server.sh (port 3050), and runs as the
# calling user, so every file it makes stays in FOLDER.
#
#   firebird-privado.sh init  FOLDER PASSWORD   configuration and security database (SYSDBA/PASSWORD);
#                                               prints the loopback port chosen for this server
#   firebird-privado.sh start FOLDER [OWNER]    starts the server and waits until it accepts connections
#                                               (for as long as that takes, while it runs);
#                                               with OWNER (a process number) the server is stopped
#                                               when that process ends without stopping it (a test
#                                               that crashed)
#   firebird-privado.sh stop  FOLDER            stops it (every attachment is cut) and waits for its end
#
# Databases on it: "127.0.0.1/PORT:/full/path.fdb". Remove FOLDER after a final stop.
set -uo pipefail

action="${1:-}"
folder="${2:-}"
server=/usr/sbin/firebird
isql=/usr/bin/isql-fb
root="$(ls -d /usr/lib/*/firebird/3.0 2>/dev/null | head -n 1)"
# Descriptors the caller left open (a test's own database lock files) must not live on in a server
# that outlives the call.
for descriptor in /proc/$$/fd/*; do
  n="${descriptor##*/}"
  if [ "$n" -gt 2 ] && [ "$n" -ne 255 ]; then eval "exec $n>&-" 2>/dev/null; fi
done
[ -n "$folder" ] || { echo "usage: $0 init FOLDER PASSWORD | start FOLDER [OWNER] | stop FOLDER" >&2; exit 2; }
[ -x "$server" ] && [ -x "$isql" ] || { echo "firebird-privado: $server or $isql missing; run tools/install-deps.sh" >&2; exit 1; }

listening() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
# The server `$1` itself listens on port `$2` (not another program that took the port first).
owns_port() {
  local hex inode
  hex=$(printf '%04X' "$2")
  inode=$(awk -v p=":$hex" '$2 ~ p"$" && $4 == "0A" { print $10; exit }' /proc/net/tcp)
  [ -n "$inode" ] && ls -l "/proc/$1/fd" 2>/dev/null | grep -q "socket:\[$inode\]"
}
# Alive and not a zombie (a container's first process may never reap it).
alive() { [ -r "/proc/$1/stat" ] && ! grep -q '^[0-9]* (.*) Z' "/proc/$1/stat"; }
port() { cat "$folder/porta"; }

# The server reads firebird.conf, databases.conf and plugins.conf from FIREBIRD and keeps its
# shared memory in FIREBIRD_LOCK: both private, so it shares nothing with the system's server.
run() { FIREBIRD="$folder" FIREBIRD_LOCK="$folder/lock" "$@"; }

case "$action" in
  init)
    password="${3:?usage: $0 init FOLDER PASSWORD}"
    mkdir -p "$folder/lock" || exit 1
    folder="$(cd "$folder" && pwd)"
    chosen=""
    for _ in $(seq 1 50); do
      # Below the kernel's range of ports for outgoing connections, so none holds it.
      candidate=$(( 21000 + RANDOM % 11000 ))
      listening "$candidate" || { chosen=$candidate; break; }
    done
    [ -n "$chosen" ] || { echo "firebird-privado: no free port" >&2; exit 1; }
    cp "$root/plugins.conf" "$root/firebird.msg" "$folder/" || exit 1
    # The character sets are loaded from the root folder's intl (a link to the system's folder
    # is not taken: copies are).
    mkdir -p "$folder/intl" && cp -L "$root/intl/fbintl.conf" "$root/intl/libfbintl.so" "$folder/intl/" || exit 1
    cat > "$folder/firebird.conf" <<EOF
RemoteServicePort = $chosen
RemoteBindAddress = 127.0.0.1
# One process owns the database files (an exclusive lock): an engine elsewhere that tried to
# open them while this server runs fails instead of sharing them without a common lock table.
ServerMode = Super
SecurityDatabase = $folder/security3.fdb
IpcName = firebird_privado_$chosen
UdfAccess = None
EOF
    echo "security.db = $folder/security3.fdb" > "$folder/databases.conf"
    printf '%s\n' "create database '$folder/security3.fdb';" \
      "create user SYSDBA password '$password' using plugin Srp;" "commit;" "exit;" > "$folder/seguranca.sql"
    run "$isql" -user SYSDBA -q -i "$folder/seguranca.sql" >"$folder/init.log" 2>&1 ||
      { cat "$folder/init.log" >&2; exit 1; }
    rm -f "$folder/seguranca.sql"
    echo "$chosen" > "$folder/porta"
    echo "$chosen" ;;
  start)
    [ -f "$folder/porta" ] || { echo "firebird-privado: $folder has no server; run init" >&2; exit 1; }
    if [ -f "$folder/pid" ] && alive "$(cat "$folder/pid")"; then exit 0; fi
    # Its own session: a stop request for the test's process group does not reach it. The
    # background process becomes the server itself, so that its number is the server's.
    (
      export FIREBIRD="$folder" FIREBIRD_LOCK="$folder/lock"
      # The port and the loopback address come from its firebird.conf (-p would listen on every
      # address).
      exec setsid "$server" </dev/null >>"$folder/servidor.log" 2>&1
    ) &
    echo $! > "$folder/pid"
    owner="${3:-}"
    if [ -n "$owner" ]; then
      server_pid="$(cat "$folder/pid")"
      (
        exec </dev/null >/dev/null 2>&1
        while alive "$owner" && alive "$server_pid"; do sleep 1; done
        alive "$server_pid" && kill -TERM "$server_pid"
      ) &
      echo $! > "$folder/vigia"
    fi
    # Ready when this very server listens on its port and takes a connection there; the wait ends
    # then, or when the server dies. The limit (FIREBIRD_PRIVADO_LIMITE seconds, default 300) only
    # bounds a server that neither gets ready nor ends, however loaded the machine is.
    limit=$((SECONDS + ${FIREBIRD_PRIVADO_LIMITE:-300}))
    while alive "$(cat "$folder/pid")" && [ "$SECONDS" -lt "$limit" ]; do
      owns_port "$(cat "$folder/pid")" "$(port)" && listening "$(port)" && exit 0
      sleep 0.05
    done
    echo "firebird-privado: server on port $(port) did not start" >&2
    cat "$folder/servidor.log" >&2
    exit 1 ;;
  stop)
    if [ -f "$folder/vigia" ]; then
      kill -TERM "$(cat "$folder/vigia")" 2>/dev/null
      rm -f "$folder/vigia"
    fi
    [ -f "$folder/pid" ] || exit 0
    pid="$(cat "$folder/pid")"
    if alive "$pid"; then
      kill -TERM "$pid" 2>/dev/null
      for _ in $(seq 1 100); do
        alive "$pid" || break
        sleep 0.1
      done
      # A server that does not end on its own within ten seconds is ended.
      alive "$pid" && kill -KILL "$pid" 2>/dev/null
      while alive "$pid"; do sleep 0.1; done
    fi
    rm -f "$folder/pid" ;;
  *) echo "usage: $0 init FOLDER PASSWORD | start FOLDER [OWNER] | stop FOLDER" >&2; exit 2 ;;
esac
