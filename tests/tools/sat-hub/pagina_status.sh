#!/usr/bin/env bash
# pagina_status.sh SOURCE_DIR BUILD_DIR [OUT.png]
#
# The hub's status page in headless Chromium: a sat-hub process on loopback with the SAT emulator,
# a few calls of terminals 001 to 003 (one of them refused by the device), then the page as the
# browser builds it (--dump-dom): the device's fields, the terminals' rows, no script. With OUT.png
# (docs/sat-hub-status.png) it also takes the screenshot. Exits 77 (skipped) without chromium.
set -uo pipefail
src="$1"
build="$(cd "$2" && pwd)"
out="${3:-}"
command -v chromium >/dev/null || { echo "chromium not installed: skipped"; exit 77; }

work="$(mktemp -d "${TMPDIR:-/tmp}/sat-hub-pagina.XXXXXX")"
hub_pid=""
trap '[ -n "$hub_pid" ] && kill "$hub_pid" 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

port=$((20000 + RANDOM % 10000))
printf '[SAT]\nArquivoEstado=%s\n' "$work/sat/estado.txt" >"$work/emulador.ini"
(umask 077 && printf '[HUB]\nPORTA=%s\nBIBLIOTECA=%s\nCODIGO_ATIVACAO=12345678\n' \
  "$port" "$build/tools/sat-emulator/libsat-emulador.so" >"$work/sat-hub.ini")
SAT_EMULADOR_INI="$work/emulador.ini" "$build/tools/sat-hub/sat-hub" --config "$work/sat-hub.ini" >"$work/hub.log" 2>&1 &
hub_pid=$!
for i in $(seq 1 200); do
  grep -q escutando "$work/hub.log" && break
  kill -0 "$hub_pid" 2>/dev/null || { echo "FAIL: sat-hub: $(cat "$work/hub.log")"; exit 1; }
  sleep 0.05
done

url="http://127.0.0.1:$port"
call() { curl -s -o /dev/null --data-urlencode "numero_caixa=$1" ${3:+--data-urlencode "$3"} "$url/hub/v1/$2"; }
call 001 consultarsat
call 001 consultarstatusoperacional
call 002 consultarsat
call 002 enviardadosvenda "dados_venda=<CFe/>"
call 003 consultarsat

browser() {
  chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$work/perfil-$1" "${@:2}" 2>>"$work/chromium.err"
}
dom=$(browser dom --dump-dom "$url/")
echo "$dom" | grep -q "<h1>SAT compartilhado</h1>" || fail "no title in the page: $dom"
echo "$dom" | grep -q "<th>NSERIE</th><td>900004019</td>" || fail "no device serial number in the page"
echo "$dom" | grep -q "<td>002</td><td>2</td><td>1</td><td>EnviarDadosVenda</td><td>06010</td>" ||
  fail "terminal 002's row is not in the page"
echo "$dom" | grep -qi "<script" && fail "the page has a script"
if [ -n "$out" ]; then
  browser shot --hide-scrollbars --window-size=900,1150 --screenshot="$work/shot.png" "$url/" >/dev/null
  [ -s "$work/shot.png" ] || fail "no screenshot: $(tail -5 "$work/chromium.err")"
  cp "$work/shot.png" "$out" && echo "screenshot: $out"
fi
[ $failures -eq 0 ] && echo "status page in headless Chromium: device, terminals and queue shown"
exit $((failures > 0))
