#!/usr/bin/env bash
# hub_reiniciado.sh SOURCE_DIR BUILD_DIR
#
# The hub dies in the middle of a sale and is started again. Terminal 001 loads libsat-rede.so and
# shares the emulator behind a sat-hub process on loopback. The emulator kills its host (the hub)
# right after it has issued the coupon and before the answer leaves: the monitor gets the network
# library's no-answer code, so the sale may have been issued and stays in flight with its session.
# The hub is started again; the next `monitor-sat --once` asks the device about that session
# through the hub and records the coupon.
#
# Checked: one coupon at the device, one key, one receipt, one return file ending with 6000, the
# recovery's question in the hub's log, nothing left in flight, and a further run changes nothing.
set -uo pipefail
src="$1"
build="$(cd "$2" && pwd)"
pw="${FIREBIRD_SYSDBA_PASSWORD:-masterkey}"

work="$(mktemp -d "${TMPDIR:-/tmp}/monitor-hub.XXXXXX")"
chmod 0777 "$work"  # the server's user creates the database here
keep="${KEEP_WORK:-0}"
hub_pid=""
trap '[ -n "$hub_pid" ] && kill "$hub_pid" 2>/dev/null; [ "$keep" = 1 ] && echo "work folder kept: $work" || rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

bash "$src/scripts/firebird-server.sh" start || exit 1
db="127.0.0.1:$work/loja.fdb"
"$build/tools/db/monitor-db-create" "$db" --demo --password "$pw" \
    --sat-lib "$build/tools/sat-rede/libsat-rede.so" --printer-port extrato.prn >/dev/null ||
  { echo "FAIL: cannot create $db"; exit 1; }

sign=$(sed -n "s/^  '\([A-Za-z0-9+\/=]\{300,\}\)');\$/\1/p" "$src/tools/db/demo.sql")
port=$((20000 + RANDOM % 10000))  # below the ephemeral range
mkdir -p "$work/sat"
printf '[SAT]\nArquivoEstado=%s\n[CONTRIBUINTE]\nCNPJ=47351928000184\nIE=110332717117\ncRegTrib=3\nCNPJSoftwareHouse=16574231000149\nsignAC=%s\n[FALHAS]\nMatarProximo=APOS_GRAVAR\nFuncoes=EnviarDadosVenda\n' \
  "$work/sat/estado.txt" "$sign" >"$work/sat-emulador.ini"
(umask 077 && printf '[HUB]\nPORTA=%s\nBIBLIOTECA=%s\nCODIGO_ATIVACAO=12345678\n' \
  "$port" "$build/tools/sat-emulator/libsat-emulador.so" >"$work/sat-hub.ini")

# Starts the hub and waits until it listens (bounded).
start_hub() {
  SAT_EMULADOR_INI="$work/sat-emulador.ini" "$build/tools/sat-hub/sat-hub" --config "$work/sat-hub.ini" \
    >>"$work/hub.log" 2>>"$work/hub.err" &
  hub_pid=$!
  for _ in $(seq 1 200); do
    [ "$(grep -c "escutando" "$work/hub.log" 2>/dev/null)" -ge "$1" ] && return 0
    kill -0 "$hub_pid" 2>/dev/null || { echo "FAIL: sat-hub: $(cat "$work/hub.err")"; exit 1; }
    sleep 0.05
  done
  echo "FAIL: sat-hub did not listen"
  exit 1
}
start_hub 1

dir="$work/caixa001"
mkdir -p "$dir/txt"
cp "$build/monitor/monitor-sat" "$dir/"
(umask 077 && printf '[DADOS]\r\nPATH=%s\r\nUSUARIO=SYSDBA\r\nSENHA=%s\r\n' "$db" "$pw" >"$dir/config.ini")
printf '[PAFECF]\r\nCAIXA=001\r\n[GERAL]\r\nDECIMAIS=2\r\n' >"$dir/ArqVerifica.ini"
printf '[HUB]\nURL=http://127.0.0.1:%s\nCAIXA=001\nTEMPO_LIMITE=10\n' "$port" >"$dir/sat-rede.ini"
{
  printf '|N|001|HUB-1|13/12/2026|10:30:00|30.39|0.00|0.00|0.00|30.39|||||||||||VENDA|32.88|2.84|0|0|2.49|0.01|2.49|0.07|0|0||0.00|0.00|0.00|59|\r\n'
  printf '|I|1|ARROZ BRANCO TIPO 1 5KG|1|UN|27.90|0.00|0.00|27.90|7896543210012|000|5102|7|27.90|1.95|0|0|0|0|0|06|0|0|0|06|0|0|0|99|0|0|0|\r\n'
  printf '|I|5|DETERGENTE LIQUIDO NEUTRO 500ML|1|UN|2.49|0.00|0.00|2.49|7896543210050|000|5102|18|2.49|0.44|0|0|0|0|0|01|0.65|2.49|0.01|01|3|2.49|0.07|99|0|0|0|\r\n'
  printf '|P|50.00|19.61|0|DINHEIRO|N|\r\n'
} >"$dir/txt/HUB-1.txt"

isql() {
  isql-fb -q -user SYSDBA -password "$pw" "$db" <<<"set heading off; $1" | tr -d ' \n'
}
monitor() {
  (cd "$dir" && SAT_REDE_INI="$dir/sat-rede.ini" ./monitor-sat --once >>saida.log 2>>erros.log)
}
receipts() { cat "$dir/extrato.prn" 2>/dev/null | grep -ac "Caixa: 001"$'\r'"\$"; }
retorno="$dir/Retorno/47351928000184_HUB-1.txt"

# 1. The hub dies after the device issued the coupon.
monitor
{ wait "$hub_pid"; } 2>/dev/null
kill -0 "$hub_pid" 2>/dev/null && fail "the hub is still running after the emulator's kill"
issued=$(sed -n 's/^ultimoNumeroCFe=//p' "$work/sat/estado.txt")
[ "${issued:-0}" -eq 1 ] || fail "the device issued ${issued:-0} coupons before the hub died, 1 expected"
row=$(isql "select coalesce(p.chave_nfe, '') || '/' || s.etapa from pedido p join pedido_sat s on s.idpedido = p.id where p.numdav = 'HUB-1';")
[ "$row" = "/E" ] || fail "after the hub died: key/stage $row, an in-flight sale without a key expected"
[ "$(receipts)" = 0 ] || fail "a receipt was printed without an answer"

# 2. The hub again: the recovery settles the sale through it, once.
start_hub 2
monitor
monitor
issued=$(sed -n 's/^ultimoNumeroCFe=//p' "$work/sat/estado.txt")
[ "${issued:-0}" -eq 1 ] || fail "the device issued ${issued:-0} coupons in all, 1 expected"
keys=$(isql "select count(*) from pedido where numdav = 'HUB-1' and char_length(chave_nfe) = 44;")
[ "$keys" = 1 ] || fail "$keys headers with a key, 1 expected"
left=$(isql "select count(*) from pedido_sat;")
[ "$left" = 0 ] || fail "$left sales still marked after the recovery"
[ "$(receipts)" = 1 ] || fail "$(receipts) receipts printed, 1 expected"
grep -q '||6000|' "$retorno" 2>/dev/null || fail "return file: $(cat "$retorno" 2>/dev/null)"
grep -q "caixa=001 funcao=ConsultarNumeroSessao " "$work/hub.log" ||
  fail "the recovery's ConsultarNumeroSessao is not in the hub's log"
sent=$(grep -c " funcao=EnviarDadosVenda " "$work/hub.log")
[ "$sent" -eq 0 ] || fail "$sent sales answered through the hub, none expected (the only one died with it)"
if [ -s "$dir/erros.log" ]; then fail "the monitor wrote errors:"; head -20 "$dir/erros.log"; fi
grep -q "12345678" "$work/hub.log" "$work/hub.err" && fail "the activation code is in the hub's log"

[ $failures -eq 0 ] && echo "hub killed mid-sale: the recovery issued the sale once through the restarted hub"
[ $failures -ne 0 ] && { echo "--- monitor log"; cat "$dir/saida.log"; echo "--- hub log"; cat "$work/hub.log"; }
exit $((failures > 0))
