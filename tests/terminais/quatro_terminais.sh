#!/usr/bin/env bash
# quatro_terminais.sh SOURCE_DIR BUILD_DIR [SALES_PER_TERMINAL] [--hub]
#
# Four terminals (001 to 004) of one shop share one database on the local Firebird server, each
# with its own program folder, SAT (an emulator with its own serial number and state) and receipt
# printer (a file). Each terminal gets its sales at once and its monitor is run as a real process,
# `monitor-sat --once` again and again, all four at the same time, until its txt folder is empty
# and no sale waits.
#
# Checked: every run ended with status 0 and wrote nothing on standard error; every sale is stored
# once, authorised (a 44-digit key in its header) and answered in a return file with 6000; keys,
# ids and internal sale numbers are unique; each SAT issued exactly its terminal's sales; each
# printer received one receipt per sale.
#
# --hub: the four terminals share one SAT instead, an emulator behind a sat-hub process on
# loopback, each monitor loading libsat-rede.so with its own terminal number. Then the one SAT
# issued all the sales, its coupon numbers run 1, 2, ... without a gap, and each coupon (the copy
# the monitor keeps in SAT/CFeVenda) carries its own terminal's numeroCaixa.
#
# The database goes to the server as "127.0.0.1:/path" with SYSDBA and FIREBIRD_SYSDBA_PASSWORD
# (default masterkey); the server creates the file, so its own user can read and write it.
set -uo pipefail
src="$1"
build="$(cd "$2" && pwd)"
n="${3:-${SALES_PER_TERMINAL:-100}}"
hub=0
[ "${4:-}" = "--hub" ] && hub=1
terminals=(001 002 003 004)
pw="${FIREBIRD_SYSDBA_PASSWORD:-masterkey}"

work="$(mktemp -d "${TMPDIR:-/tmp}/monitor-4t.XXXXXX")"
chmod 0777 "$work"  # the server's user creates the database here
keep="${KEEP_WORK:-0}"
hub_pid=""
trap '[ -n "$hub_pid" ] && kill "$hub_pid" 2>/dev/null; [ "$keep" = 1 ] && echo "work folder kept: $work" || rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

bash "$src/scripts/firebird-server.sh" start || exit 1
db="127.0.0.1:$work/loja.fdb"
# The SAT library and the printer are the company's settings, shared by the terminals: the
# emulator is one library whose settings each process names, and the printer file is relative to
# each monitor's working folder (not a ".txt" name: such a file is emptied at every opening, and
# this one keeps every receipt).
satlib="$build/tools/sat-emulator/libsat-emulador.so"
[ $hub = 1 ] && satlib="$build/tools/sat-rede/libsat-rede.so"
"$build/tools/db/monitor-db-create" "$db" --demo --password "$pw" \
    --sat-lib "$satlib" --printer-port extrato.prn >/dev/null ||
  { echo "FAIL: cannot create $db"; exit 1; }

sign=$(sed -n "s/^  '\([A-Za-z0-9+\/=]\{300,\}\)');\$/\1/p" "$src/tools/db/demo.sql")
if [ $hub = 1 ]; then
  port=$((20000 + RANDOM % 10000))  # below the ephemeral range
  mkdir -p "$work/sat"
  printf '[SAT]\nArquivoEstado=%s\n[CONTRIBUINTE]\nCNPJ=47351928000184\nIE=110332717117\ncRegTrib=3\nCNPJSoftwareHouse=16574231000149\nsignAC=%s\n' \
    "$work/sat/estado.txt" "$sign" >"$work/sat-emulador.ini"
  (umask 077 && printf '[HUB]\nPORTA=%s\nBIBLIOTECA=%s\nCODIGO_ATIVACAO=12345678\n' \
    "$port" "$build/tools/sat-emulator/libsat-emulador.so" >"$work/sat-hub.ini")
  SAT_EMULADOR_INI="$work/sat-emulador.ini" "$build/tools/sat-hub/sat-hub" --config "$work/sat-hub.ini" \
    >"$work/hub.log" 2>"$work/hub.err" &
  hub_pid=$!
  for i in $(seq 1 200); do
    grep -q "escutando" "$work/hub.log" 2>/dev/null && break
    kill -0 "$hub_pid" 2>/dev/null || { echo "FAIL: sat-hub: $(cat "$work/hub.err")"; exit 1; }
    sleep 0.05
  done
fi
for t in "${terminals[@]}"; do
  dir="$work/caixa$t"
  mkdir -p "$dir/txt" "$dir/sat-emulador"
  cp "$build/monitor/monitor-sat" "$dir/"
  (umask 077 && printf '[DADOS]\r\nPATH=%s\r\nUSUARIO=SYSDBA\r\nSENHA=%s\r\n' "$db" "$pw" >"$dir/config.ini")
  printf '[PAFECF]\r\nCAIXA=%s\r\n[GERAL]\r\nDECIMAIS=2\r\n' "$t" >"$dir/ArqVerifica.ini"
  printf '[SAT]\nNumeroSerie=90000401%s\nArquivoEstado=%s\n[CONTRIBUINTE]\nCNPJ=47351928000184\nIE=110332717117\ncRegTrib=3\nCNPJSoftwareHouse=16574231000149\nsignAC=%s\n' \
    "${t: -1}" "$dir/sat-emulador/estado.txt" "$sign" >"$dir/sat-emulador.ini"
  printf '[HUB]\nURL=http://127.0.0.1:%s\nCAIXA=%s\n' "${port:-0}" "$t" >"$dir/sat-rede.ini"
  for i in $(seq 1 "$n"); do
    num=$(printf 'C%s-%05d' "$t" "$i")
    {
      printf '|N|%s|%s|13/12/2026|10:30:00|30.39|0.00|0.00|0.00|30.39|||||||||||VENDA|32.88|2.84|0|0|2.49|0.01|2.49|0.07|0|0||0.00|0.00|0.00|59|\r\n' "$t" "$num"
      printf '|I|1|ARROZ BRANCO TIPO 1 5KG|1|UN|27.90|0.00|0.00|27.90|7896543210012|000|5102|7|27.90|1.95|0|0|0|0|0|06|0|0|0|06|0|0|0|99|0|0|0|\r\n'
      printf '|I|5|DETERGENTE LIQUIDO NEUTRO 500ML|1|UN|2.49|0.00|0.00|2.49|7896543210050|000|5102|18|2.49|0.44|0|0|0|0|0|01|0.65|2.49|0.01|01|3|2.49|0.07|99|0|0|0|\r\n'
      printf '|P|50.00|19.61|0|DINHEIRO|N|\r\n'
    } >"$dir/txt/$num.txt"
  done
done

# One terminal's monitor: --once until its folder is empty (at most n + 5 runs), then, as the
# running monitor would in its next minutes, up to 5 more runs while a sale still waits: one that
# the shared SAT answered busy, or whose answer did not come back, is settled by a later cycle.
run_terminal() {
  local dir="$1" runs=0 rc
  cd "$dir" || return 1
  once() {
    SAT_EMULADOR_INI="$dir/sat-emulador.ini" SAT_REDE_INI="$dir/sat-rede.ini" ./monitor-sat "$@" \
      >>saida.log 2>>erros.log
  }
  while compgen -G "txt/*.txt" >/dev/null && [ $runs -lt $((n + 5)) ]; do
    runs=$((runs + 1))
    once --once
    rc=$?
    echo "$rc" >>status.log
  done
  for _ in 1 2 3 4 5; do
    SAT_REDE_INI="$dir/sat-rede.ini" ./monitor-sat --pendentes 2>>erros.log >pendentes.log
    grep -q "^Nenhum pedido" pendentes.log && break
    cat pendentes.log >>pendentes-vistos.log
    once --once
    rc=$?
    echo "$rc" >>status-depois.log
  done
}
start=$(date +%s.%N)
pids=()
for t in "${terminals[@]}"; do
  run_terminal "$work/caixa$t" &
  pids+=($!)
done
wait "${pids[@]}"  # the terminals, not the hub
elapsed=$(echo "$(date +%s.%N) - $start" | bc)

isql() {
  isql-fb -q -user SYSDBA -password "$pw" "$db" <<<"set heading off; $1" | tr -d ' \n'
}

for t in "${terminals[@]}"; do
  dir="$work/caixa$t"
  left=$(find "$dir/txt" -name '*.txt' | wc -l)
  [ "$left" -eq 0 ] || fail "terminal $t: $left sale files left in txt"
  runs=$(wc -l <"$dir/status.log")
  bad=$(cat "$dir"/status*.log | grep -cv '^0$')
  if [ -s "$dir/status-depois.log" ]; then
    echo "terminal $t: $(wc -l <"$dir/status-depois.log") more run(s) settled what waited:"
    grep -v "^NUMERO" "$dir/pendentes-vistos.log"
  fi
  [ "$bad" -eq 0 ] || fail "terminal $t: $bad of $runs runs ended with a status other than 0: $(sort "$dir/status.log" | uniq -c | tr '\n' ' ')"
  [ "$runs" -eq "$n" ] || fail "terminal $t: $runs runs for $n sales"
  if [ -s "$dir/erros.log" ]; then fail "terminal $t wrote errors:"; head -20 "$dir/erros.log"; fi
  if grep -q "Erro" "$dir/saida.log"; then fail "terminal $t logged errors:"; grep -m 10 "Erro" "$dir/saida.log"; fi
  sent=$(grep -c " Enviado SAT do pedido: " "$dir/saida.log")
  [ "$sent" -eq "$n" ] || fail "terminal $t: $sent sales sent, $n expected"
  returns=$(find "$dir/Retorno" -name '47351928000184_C'"$t"'-*.txt' | wc -l)
  [ "$returns" -eq "$n" ] || fail "terminal $t: $returns return files, $n expected"
  ok=$(cat "$dir"/Retorno/*.txt 2>/dev/null | grep -c '^C'"$t"'-[0-9]*|40|47351928000184|[0-9/]*||6000|')
  if [ "$ok" -ne "$n" ]; then
    fail "terminal $t: $ok return files carry 6000, $n expected"
    grep -h -v '||6000|' "$dir"/Retorno/*.txt | head -5
  fi
  if [ $hub = 0 ]; then
    issued=$(sed -n 's/^ultimoNumeroCFe=//p' "$dir/sat-emulador/estado.txt")
    [ "${issued:-0}" -eq "$n" ] || fail "terminal $t: its SAT issued ${issued:-0} coupons, $n expected"
  else
    own=$(grep -l "<numeroCaixa>$t</numeroCaixa>" "$dir"/SAT/CFeVenda/*.xml 2>/dev/null | wc -l)
    [ "$own" -eq "$n" ] || fail "terminal $t: $own coupons with numeroCaixa $t, $n expected"
    other=$(grep -L "<numeroCaixa>$t</numeroCaixa>" "$dir"/SAT/CFeVenda/*.xml 2>/dev/null | wc -l)
    [ "$other" -eq 0 ] || fail "terminal $t: $other coupons of another terminal"
  fi
  receipts=$(grep -ac "Caixa: $t"$'\r'"\$" "$dir/extrato.prn" 2>/dev/null)
  [ "${receipts:-0}" -eq "$n" ] || fail "terminal $t: $receipts receipts printed, $n expected"
  stored=$(isql "select count(*) from pedido where caixa = '$t' and char_length(chave_nfe) = 44 and numerosessao > 0;")
  [ "$stored" = "$n" ] || fail "terminal $t: $stored authorised headers, $n expected"
done

total=$((n * ${#terminals[@]}))
row=$(isql "select count(*) || '/' || count(distinct id) || '/' || count(distinct numdav) || '/' || count(distinct pedido_num) || '/' || count(distinct chave_nfe) from pedido;")
[ "$row" = "$total/$total/$total/$total/$total" ] ||
  fail "headers/ids/sale numbers/internal numbers/keys: $row, all $total expected"
items=$(isql "select count(*) from pedido_itens;")
[ "$items" = "$((total * 2))" ] || fail "$items items stored, $((total * 2)) expected"
pays=$(isql "select count(*) from pedido_formapag;")
[ "$pays" = "$total" ] || fail "$pays payments stored, $total expected"
stray=$(isql "select count(*) from pedido where numdav not starting with 'C' || caixa || '-';")
[ "$stray" = 0 ] || fail "$stray sales stored by a terminal other than their own"

if [ $hub = 1 ]; then
  issued=$(sed -n 's/^ultimoNumeroCFe=//p' "$work/sat/estado.txt")
  [ "${issued:-0}" -eq "$total" ] || fail "the shared SAT issued ${issued:-0} coupons, $total expected"
  numbers=$(cat "$work"/caixa*/SAT/CFeVenda/*.xml | grep -o '<nCFe>[0-9]*</nCFe>' | tr -dc '0-9\n' |
    sed 's/^0*//' | sort -n | tr '\n' ' ')
  [ "$numbers" = "$(seq -s ' ' 1 "$total") " ] || fail "coupon numbers not 1..$total without a gap: $numbers"
  grep -q "12345678" "$work/hub.log" "$work/hub.err" && fail "the activation code is in the hub's log"
  calls=$(grep -c " funcao=EnviarDadosVenda .* codigo=06000" "$work/hub.log")
  if [ "$calls" -ne "$total" ]; then
    fail "$calls authorised sales in the hub's log, $total expected; the other answers:"
    grep -v " codigo=06000" "$work/hub.log" | grep " funcao=" | head -10
  fi
  echo "one SAT through sat-hub: coupons 1..$total, each with its terminal's numeroCaixa"
fi
echo "four terminals: $total sales in ${elapsed}s"
[ $failures -eq 0 ] && echo "four terminals: every sale issued once"
exit $((failures > 0))
