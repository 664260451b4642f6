#!/usr/bin/env bash
# hub_programa.sh SOURCE_DIR BUILD_DIR
#
# The real programs around one SAT emulator shared through a real sat-hub process on loopback:
# 1. sat-console --lib libsat-rede.so: the device's status and a sale through the hub.
# 2. monitor-sat --once with libsat-rede.so as its SAT library: the emulator kills the hub right
#    after the device recorded the sale, before the answer left; the monitor gets no answer and
#    leaves the sale in flight. The hub is started again, and the next --once settles the sale
#    through the hub from the device's record: one coupon, one key, one receipt, return file 6000.
# 3. The hub's log: one line per call, and never the activation code.
set -uo pipefail
src="$1"
build="$(cd "$2" && pwd)"
pw="${FIREBIRD_SYSDBA_PASSWORD:-masterkey}"
codigo=31415926  # the emulator's activation code here, held by the hub alone

work="$(mktemp -d "${TMPDIR:-/tmp}/sat-hub-programa.XXXXXX")"
chmod 0777 "$work"
hub_pid=""
keep="${KEEP_WORK:-0}"
cleanup() {
  [ -n "$hub_pid" ] && kill "$hub_pid" 2>/dev/null && wait "$hub_pid" 2>/dev/null
  [ "$keep" = 1 ] && echo "work folder kept: $work" || rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A port below the ephemeral range, free now.
port=$((20000 + RANDOM % 10000))

sign=$(sed -n "s/^  '\([A-Za-z0-9+\/=]\{300,\}\)');\$/\1/p" "$src/tools/db/demo.sql")
emu="$work/sat-emulador.ini"
emulator_for() {  # $1: taxpayer lines; $2: fault lines
  printf '[SAT]\nCodigoAtivacao=%s\nArquivoEstado=%s\n[CONTRIBUINTE]\n%s\n[FALHAS]\n%s\n' \
    "$codigo" "$work/sat/estado.txt" "$1" "$2" >"$emu"
}
(umask 077 && printf '[HUB]\nENDERECO=127.0.0.1\nPORTA=%s\nBIBLIOTECA=%s\nCODIGO_ATIVACAO=%s\n' \
  "$port" "$build/tools/sat-emulator/libsat-emulador.so" "$codigo" >"$work/sat-hub.ini")

start_hub() {
  SAT_EMULADOR_INI="$emu" "$build/tools/sat-hub/sat-hub" --config "$work/sat-hub.ini" >>"$work/hub.log" 2>>"$work/hub.err" &
  hub_pid=$!
  local i
  for i in $(seq 1 200); do
    grep -q "escutando em http://127.0.0.1:$port" "$work/hub.log" 2>/dev/null && return 0
    kill -0 "$hub_pid" 2>/dev/null || break
    sleep 0.05
  done
  echo "FAIL: the hub did not start:"; cat "$work/hub.err"; exit 1
}

mkdir -p "$work/caixa"
printf '[HUB]\nURL=http://127.0.0.1:%s\nCAIXA=001\nTEMPO_LIMITE=30\n' "$port" >"$work/caixa/sat-rede.ini"
export SAT_REDE_INI="$work/caixa/sat-rede.ini"

# 1. The technician's console, with a sale of the emulator's own test taxpayer.
emulator_for "CNPJ=61754786000127
IE=111111111111
IM=123123
cRegTrib=3
CNPJSoftwareHouse=11222333000181
signAC=AssinaturaDeTesteDoAplicativoComercial" ""
start_hub
console() { (cd "$work/caixa" && "$build/tools/sat-console/sat-console" --lib "$build/tools/sat-rede/libsat-rede.so" --code 00000000 "$@"); }
out=$(console status 2>&1)
echo "$out" | sed 's/^/  sat-console status: /' | head -3
echo "$out" | grep -q "^codigoDeRetorno: 10000" || fail "sat-console status: $out"
echo "$out" | grep -q "^NSERIE: 900004019" || fail "sat-console status without the serial number: $out"
out=$(console enviar "$src/tests/tools/sat-emulator/fixtures/venda.xml" 2>&1)
echo "$out" | grep -q "^codigoDeRetorno: 6000" || fail "sat-console enviar: $out"
echo "sat-console through the hub: status 10000, sale 06000"

# 2. The monitor, the hub killed in the middle of its sale.
db="127.0.0.1:$work/loja.fdb"
bash "$src/scripts/firebird-server.sh" start >/dev/null || exit 1
"$build/tools/db/monitor-db-create" "$db" --demo --password "$pw" \
    --sat-lib "$build/tools/sat-rede/libsat-rede.so" --printer-port extrato.prn >/dev/null ||
  { echo "FAIL: cannot create $db"; exit 1; }
isql() { isql-fb -q -user SYSDBA -password "$pw" "$db" <<<"set heading off; $1" | tr -d ' \n'; }
# The demo's activation code is the emulator's default, not this one: only the hub's is used.
dir="$work/caixa"
cp "$build/monitor/monitor-sat" "$dir/"
(umask 077 && printf '[DADOS]\r\nPATH=%s\r\nUSUARIO=SYSDBA\r\nSENHA=%s\r\n' "$db" "$pw" >"$dir/config.ini")
printf '[PAFECF]\r\nCAIXA=001\r\n[GERAL]\r\nDECIMAIS=2\r\n' >"$dir/ArqVerifica.ini"
mkdir -p "$dir/txt"
sed 's/DEMO000001/HUB0000001/' "$src/samples/venda-simples.txt" >"$dir/txt/HUB0000001.txt"
emulator_for "CNPJ=47351928000184
IE=110332717117
cRegTrib=3
CNPJSoftwareHouse=16574231000149
signAC=$sign" "MatarProximo=APOS_GRAVAR
Funcoes=EnviarDadosVenda"
coupons() { sed -n 's/^ultimoNumeroCFe=//p' "$work/sat/estado.txt"; }
before=$(coupons)

(cd "$dir" && ./monitor-sat --once >saida1.log 2>erros1.log)
wait "$hub_pid" 2>/dev/null
hub_status=$?
hub_pid=""
[ "$hub_status" -eq 137 ] || fail "the hub should have been killed by the emulator (status $hub_status)"
[ "$(coupons)" -eq $((before + 1)) ] || fail "the device should have issued the coupon: $(coupons) after $before"
row=$(isql "select coalesce(chave_nfe, '') || '/' || iif(numerosessao is null, 'sem', 'com') from pedido where numdav = 'HUB0000001';")
[ "$row" = "/com" ] || fail "after the kill the sale should be in flight without key: $row"
grep -q "Messagem do retorno: SAT em rede: sem resposta do hub" "$dir/saida1.log" ||
  fail "the monitor should have seen no answer from the hub: $(cat "$dir/saida1.log")"

start_hub
(cd "$dir" && ./monitor-sat --once >saida2.log 2>erros2.log) || fail "second run failed: $(cat "$dir/erros2.log")"
grep -q "Recuperado o pedido: .* resposta do SAT à sessão" "$dir/saida2.log" ||
  { fail "the recovery did not settle the sale through the hub:"; cat "$dir/saida2.log"; }
(cd "$dir" && ./monitor-sat --once >saida3.log 2>erros3.log) || fail "third run failed"
[ "$(coupons)" -eq $((before + 1)) ] || fail "one coupon expected, the device issued $(($(coupons) - before))"
key=$(isql "select chave_nfe from pedido where numdav = 'HUB0000001';")
[ "${#key}" -eq 44 ] || fail "the sale's key: '$key'"
grep -q "|6000|" "$dir/Retorno/47351928000184_HUB0000001.txt" || fail "return file: $(cat "$dir/Retorno/"*)"
receipts=$(grep -ac "Caixa: 001"$'\r'"\$" "$dir/extrato.prn")
[ "$receipts" -eq 1 ] || fail "$receipts receipts printed, 1 expected"
[ -s "$dir/erros2.log" ] && fail "errors: $(cat "$dir/erros2.log")"
echo "hub killed mid-sale: the recovery settled the sale through the hub once (key $key)"

# 3. The hub's log.
kill "$hub_pid" && wait "$hub_pid" 2>/dev/null
hub_pid=""
grep -q "$codigo" "$work/hub.log" "$work/hub.err" && fail "the activation code is in the hub's log"
calls=$(grep -c " funcao=" "$work/hub.log")
[ "$calls" -ge 3 ] || fail "$calls call lines in the hub's log"
grep -q "caixa=001 funcao=ConsultarNumeroSessao sessao=[0-9]* codigo=06000" "$work/hub.log" ||
  fail "the recovery's look-up is not in the hub's log"
[ $failures -eq 0 ] && echo "sat-hub programs: all checks passed"
exit $((failures > 0))
