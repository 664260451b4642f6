#!/usr/bin/env bash
# Sales per minute of one shop with 1, 2 and 4 terminals on one database served by the local
# Firebird server (127.0.0.1, SYSDBA, FIREBIRD_SYSDBA_PASSWORD or masterkey).
#
#   bench/terminais/terminais.sh BUILD_DIR [--check] [--sales N] [--repetitions R] [--hub]
#
# One process per terminal (terminal_bench: the monitor's start-up and processing cycles from the
# core library, in-process), each with its own program folder, SAT emulator (own serial number and
# state, no delay) and printer file. The program itself always waits one second between reading a
# sale file and deleting it and has no option to skip it; the worker runs the same cycle with that
# pause at 0, so the figure is what the database, the SAT and the printer allow. Every worker
# finishes its start-up first; then all start their cycles at once, and the rate is the sales of
# all terminals over the time from the first cycle's start to the last one's end. Each repetition
# measures 1, 2 and 4 terminals in turn (so drift of the machine touches all three alike); the
# figure is the median of the repetitions. The 1-terminal rate is the yardstick of the others.
# Every sale must be authorised (the worker counts the SAT's 6000 answers; the database must hold
# each sale once with its key), or the run fails.
#   --check: one repetition of 3 sales per terminal, for scripts/bench.sh --check.
#   --hub: the terminals share one SAT instead: one emulator behind a sat-hub process on loopback,
#   each terminal loading libsat-rede.so with its own terminal number.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "$1" && pwd)"
shift
sales=40
reps=5
hub=0
while [ $# -gt 0 ]; do
  case "$1" in
    --check) sales=3; reps=1 ;;
    --sales) sales="$2"; shift ;;
    --repetitions) reps="$2"; shift ;;
    --hub) hub=1 ;;
    --benchmark_*) ;;  # scripts/bench.sh's options for Google Benchmark programs
    *) echo "terminais: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
worker="$build/bench-workers/terminal_bench"
[ -x "$worker" ] || { echo "terminais: $worker not built" >&2; exit 1; }
pw="${FIREBIRD_SYSDBA_PASSWORD:-masterkey}"

work="$(mktemp -d "${TMPDIR:-/tmp}/monitor-bench-terminais.XXXXXX")"
chmod 0777 "$work"
hub_pid=""
trap '[ -n "$hub_pid" ] && kill "$hub_pid" 2>/dev/null; rm -rf "$work"' EXIT
bash "$root/scripts/firebird-server.sh" start
db="127.0.0.1:$work/loja.fdb"
satlib="$build/tools/sat-emulator/libsat-emulador.so"
[ $hub = 1 ] && satlib="$build/tools/sat-rede/libsat-rede.so"
"$build/tools/db/monitor-db-create" "$db" --demo --password "$pw" \
    --sat-lib "$satlib" --printer-port extrato.prn >/dev/null

sign=$(sed -n "s/^  '\([A-Za-z0-9+\/=]\{300,\}\)');\$/\1/p" "$root/tools/db/demo.sql")
port=0
if [ $hub = 1 ]; then
  port=$((20000 + RANDOM % 10000))  # below the ephemeral range
  printf '[SAT]\nArquivoEstado=%s\n[CONTRIBUINTE]\nCNPJ=47351928000184\nIE=110332717117\ncRegTrib=3\nCNPJSoftwareHouse=16574231000149\nsignAC=%s\n[FALHAS]\nAtrasoMs=0\n' \
    "$work/sat/estado.txt" "$sign" >"$work/sat-emulador.ini"
  (umask 077 && printf '[HUB]\nPORTA=%s\nBIBLIOTECA=%s\nCODIGO_ATIVACAO=12345678\n' "$port" \
    "$build/tools/sat-emulator/libsat-emulador.so" >"$work/sat-hub.ini")
  SAT_EMULADOR_INI="$work/sat-emulador.ini" "$build/tools/sat-hub/sat-hub" --config "$work/sat-hub.ini" \
    >"$work/hub.log" 2>&1 &
  hub_pid=$!
  until grep -q escutando "$work/hub.log" 2>/dev/null; do
    kill -0 "$hub_pid" 2>/dev/null || { cat "$work/hub.log" >&2; exit 1; }
    sleep 0.05
  done
fi
for t in 1 2 3 4; do
  dir="$work/caixa00$t"
  mkdir -p "$dir/txt" "$dir/sat-emulador"
  (umask 077 && printf '[DADOS]\r\nPATH=%s\r\nUSUARIO=SYSDBA\r\nSENHA=%s\r\n' "$db" "$pw" >"$dir/config.ini")
  printf '[PAFECF]\r\nCAIXA=00%s\r\n[GERAL]\r\nDECIMAIS=2\r\n' "$t" >"$dir/ArqVerifica.ini"
  printf '[SAT]\nNumeroSerie=90000402%s\nArquivoEstado=%s\n[CONTRIBUINTE]\nCNPJ=47351928000184\nIE=110332717117\ncRegTrib=3\nCNPJSoftwareHouse=16574231000149\nsignAC=%s\n[FALHAS]\nAtrasoMs=0\n' \
    "$t" "$dir/sat-emulador/estado.txt" "$sign" >"$dir/sat-emulador.ini"
  printf '[HUB]\nURL=http://127.0.0.1:%s\nCAIXA=00%s\n' "$port" "$t" >"$dir/sat-rede.ini"
done

# Sales of one measurement: terminal t of measurement m gets numbers "m<m>-<t>-<seq>".
give_sales() {
  local m="$1" t="$2" i num
  for i in $(seq 1 "$sales"); do
    num=$(printf 'M%03d%d%04d' "$m" "$t" "$i")
    printf '|N|00%s|%s|13/12/2026|10:30:00|30.39|0.00|0.00|0.00|30.39|||||||||||VENDA|32.88|2.84|0|0|2.49|0.01|2.49|0.07|0|0||0.00|0.00|0.00|59|\r\n|I|1|ARROZ BRANCO TIPO 1 5KG|1|UN|27.90|0.00|0.00|27.90|7896543210012|000|5102|7|27.90|1.95|0|0|0|0|0|06|0|0|0|06|0|0|0|99|0|0|0|\r\n|I|5|DETERGENTE LIQUIDO NEUTRO 500ML|1|UN|2.49|0.00|0.00|2.49|7896543210050|000|5102|18|2.49|0.44|0|0|0|0|0|01|0.65|2.49|0.01|01|3|2.49|0.07|99|0|0|0|\r\n|P|50.00|19.61|0|DINHEIRO|N|\r\n' \
      "$t" "$num" >"$work/caixa00$t/txt/$num.txt"
  done
}

# One measurement with k terminals; prints the sales per minute.
measure() {
  local m="$1" k="$2" t fifo
  local -a fds=() pids=()
  for t in $(seq 1 "$k"); do
    give_sales "$m" "$t"
    fifo="$work/go$t"
    rm -f "$fifo" && mkfifo "$fifo"
    exec {fd}<>"$fifo"  # held open read-write: the worker's open does not wait for a writer
    fds+=("$fd")
    (cd "$work/caixa00$t" && SAT_EMULADOR_INI="$PWD/sat-emulador.ini" SAT_REDE_INI="$PWD/sat-rede.ini" exec "$worker" . \
        <"$fifo" >"$work/out$t" 2>"$work/err$t") &
    pids+=($!)
  done
  for t in $(seq 1 "$k"); do
    until grep -q '^pronto$' "$work/out$t" 2>/dev/null; do
      kill -0 "${pids[$((t - 1))]}" 2>/dev/null || { cat "$work/err$t" >&2; echo "terminais: terminal $t stopped at start-up" >&2; return 1; }
      sleep 0.05
    done
  done
  for fd in "${fds[@]}"; do printf 'go\nfim\n' >&"$fd"; done
  local status=0
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
  for fd in "${fds[@]}"; do exec {fd}>&-; done
  if [ $status -ne 0 ]; then cat "$work"/err* >&2; echo "terminais: a terminal failed" >&2; return 1; fi
  for t in $(seq 1 "$k"); do
    grep -q "enviadas=$sales erros=0" "$work/out$t" ||
      { echo "terminais: terminal $t: $(tail -1 "$work/out$t"), $sales sales expected" >&2; return 1; }
  done
  cat "$work"/out* | awk -v n=$((k * sales)) '
    /^inicio=/ { split($1, a, "="); split($2, b, "=");
                 if (first == "" || a[2] < first) first = a[2]; if (b[2] > last) last = b[2] }
    END { printf "%.1f\n", n * 60e9 / (last - first) }'
  rm -f "$work"/out* "$work"/err*
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

declare -A rates
m=0
for r in $(seq 1 "$reps"); do
  for k in 1 2 4; do
    m=$((m + 1))
    rate=$(measure "$m" "$k")
    rates[$k]+="$rate "
  done
done

# Every sale given is stored once and authorised.
given=$((reps * 7 * sales))
row=$(isql-fb -q -user SYSDBA -password "$pw" "$db" <<<"set heading off; select count(*) || '/' || count(distinct numdav) || '/' || count(distinct chave_nfe) from pedido where char_length(chave_nfe) = 44;" | tr -d ' \n')
[ "$row" = "$given/$given/$given" ] || { echo "terminais: stored/sale numbers/keys $row, $given expected" >&2; exit 1; }

[ $hub = 1 ] && echo "One SAT shared through sat-hub (one emulator, libsat-rede.so in every terminal):"
echo "Sales per minute, one database on the local server, $sales sales per terminal, median of $reps"
echo "(without the import's 1 s pause and with no SAT delay; every sale authorised once):"
base=$(echo "${rates[1]}" | tr ' ' '\n' | grep . | median)
for k in 1 2 4; do
  med=$(echo "${rates[$k]}" | tr ' ' '\n' | grep . | median)
  printf '  %d terminal(s): %8.1f sales/min  (x%.2f of one terminal)   runs: %s\n' "$k" "$med" \
    "$(echo "$med / $base" | bc -l)" "${rates[$k]}"
done
