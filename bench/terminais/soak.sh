#!/usr/bin/env bash
# Soak: 1,000 sales through one monitor process, and what it holds on the way.
#
#   bench/terminais/soak.sh BUILD_DIR [--sales N]      (default 1000; at least 100)
#
# One terminal (001) on an embedded demo database with the SAT emulator (no delay) and a file
# printer. The worker (terminal_bench: the monitor's start-up and processing cycles from the core
# library, without the import's 1 s pause) first gets 100 sales, then the rest; after its start-up
# and after each batch the script reads its resident memory (VmRSS, VmHWM) and its open file
# descriptors from /proc. A monitor that runs for months must not grow with the sales it has
# issued: after the first 100 the figures should stay flat.
set -euo pipefail
build="$(cd "$1" && pwd)"
shift
total=1000
while [ $# -gt 0 ]; do
  case "$1" in
    --sales) total="$2"; shift ;;
    *) echo "soak: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
[ "$total" -ge 100 ] || { echo "soak: at least 100 sales" >&2; exit 2; }
root="$(cd "$(dirname "$0")/../.." && pwd)"
worker="$build/bench-workers/terminal_bench"
[ -x "$worker" ] || { echo "soak: $worker not built" >&2; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/monitor-soak.XXXXXX")"
trap 'rm -rf "$work"' EXIT
dir="$work/caixa001"
mkdir -p "$dir/txt" "$dir/Dados" "$dir/sat-emulador"
"$build/tools/db/monitor-db-create" "$dir/Dados/DADOS.GDB" --demo \
    --sat-lib "$build/tools/sat-emulator/libsat-emulador.so" --printer-port extrato.prn >/dev/null
(umask 077 && printf '[DADOS]\r\nPATH=%s\r\nUSUARIO=SYSDBA\r\nSENHA=masterkey\r\n' "$dir/Dados/DADOS.GDB" >"$dir/config.ini")
printf '[PAFECF]\r\nCAIXA=001\r\n[GERAL]\r\nDECIMAIS=2\r\n' >"$dir/ArqVerifica.ini"
sign=$(sed -n "s/^  '\([A-Za-z0-9+\/=]\{300,\}\)');\$/\1/p" "$root/tools/db/demo.sql")
printf '[SAT]\nArquivoEstado=%s\n[CONTRIBUINTE]\nCNPJ=47351928000184\nIE=110332717117\ncRegTrib=3\nCNPJSoftwareHouse=16574231000149\nsignAC=%s\n[FALHAS]\nAtrasoMs=0\n' \
  "$dir/sat-emulador/estado.txt" "$sign" >"$dir/sat-emulador.ini"

give_sales() {  # give_sales FROM TO
  local i num
  for i in $(seq "$1" "$2"); do
    num=$(printf 'S%06d' "$i")
    printf '|N|001|%s|13/12/2026|10:30:00|30.39|0.00|0.00|0.00|30.39|||||||||||VENDA|32.88|2.84|0|0|2.49|0.01|2.49|0.07|0|0||0.00|0.00|0.00|59|\r\n|I|1|ARROZ BRANCO TIPO 1 5KG|1|UN|27.90|0.00|0.00|27.90|7896543210012|000|5102|7|27.90|1.95|0|0|0|0|0|06|0|0|0|06|0|0|0|99|0|0|0|\r\n|I|5|DETERGENTE LIQUIDO NEUTRO 500ML|1|UN|2.49|0.00|0.00|2.49|7896543210050|000|5102|18|2.49|0.44|0|0|0|0|0|01|0.65|2.49|0.01|01|3|2.49|0.07|99|0|0|0|\r\n|P|50.00|19.61|0|DINHEIRO|N|\r\n' \
      "$num" >"$dir/txt/$num.txt"
  done
}

fifo="$work/go"
mkfifo "$fifo"
exec {go}<>"$fifo"
(cd "$dir" && SAT_EMULADOR_INI="$dir/sat-emulador.ini" exec "$worker" . <"$fifo" >"$work/out" 2>"$work/err") &
pid=$!

lines() { grep -c . "$work/out" 2>/dev/null || true; }
wait_lines() {  # wait_lines N: until the worker has printed N lines
  until [ "$(lines)" -ge "$1" ]; do
    kill -0 "$pid" 2>/dev/null || { cat "$work/err" >&2; echo "soak: the worker stopped" >&2; exit 1; }
    sleep 0.1
  done
}
sample() {  # sample LABEL
  local rss hwm fds
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")
  hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
  fds=$(find "/proc/$pid/fd" -mindepth 1 -maxdepth 1 | wc -l)
  printf '  %-22s VmRSS %7d kB   VmHWM %7d kB   open descriptors %4d\n' "$1" "$rss" "$hwm" "$fds"
}

echo "Soak: $total sales through one monitor process (core library, embedded database, SAT emulator)"
wait_lines 1
sample "after start-up"
give_sales 1 100
echo go >&"$go"
wait_lines 2
sample "after 100 sales"
give_sales 101 "$total"
echo go >&"$go"
wait_lines 3
sample "after $total sales"
echo fim >&"$go"
wait "$pid" || { cat "$work/err" >&2; echo "soak: the worker failed" >&2; exit 1; }
exec {go}>&-

sent=$(sed -n 's/.* enviadas=\([0-9]*\) erros=0$/\1/p' "$work/out" | awk '{ s += $1 } END { print s + 0 }')
[ "$sent" -eq "$total" ] || { echo "soak: $sent of $total sales authorised" >&2; tail -3 "$work/out" >&2; exit 1; }
awk '/^inicio=/ { split($1, a, "="); split($2, b, "="); split($3, c, "=");
                  printf "  batch of %4d sales: %6.1f s, %6.1f sales/min\n", c[2], (b[2] - a[2]) / 1e9, c[2] * 60e9 / (b[2] - a[2]) }' "$work/out"
echo "  every sale authorised"
