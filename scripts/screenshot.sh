#!/usr/bin/env bash
# Regenerates docs/monitor-window.png: the monitor window on a virtual X display
# (Xvfb) after its start-up and two processing cycles on the demo shop, with the
# SAT emulator as the device and two sample sales in txt.
#
#   scripts/screenshot.sh [OUT.png]
#
# Needs a release build (scripts/build.sh release) and xvfb-run (tools/install-deps.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${1:-$root/docs/monitor-window.png}")"
bin="$root/build/release"

cmake --build "$bin" --target monitor-window-shot sat-emulador monitor-db-create -j "${JOBS:-2}" >/dev/null

# A fixed folder, so that the log lines in the picture do not change from one run to the next.
work="${TMPDIR:-/tmp}/velmoria16/monitor-sat"
rm -rf "$work"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Dados" "$work/txt" "$work/sat-emulador"

"$bin/tools/db/monitor-db-create" "$work/Dados/DADOS.GDB" --demo \
  --sat-lib "$bin/tools/sat-emulator/libsat-emulador.so" --printer-port extrato.prn >/dev/null
printf '[DADOS]\r\nPATH=%s\r\nUSUARIO=SYSDBA\r\nSENHA=masterkey\r\n' "$work/Dados/DADOS.GDB" > "$work/config.ini"
printf '[PAFECF]\r\nCAIXA=001\r\n[GERAL]\r\nDECIMAIS=2\r\n' > "$work/ArqVerifica.ini"
# The kit activated for the demo shop (normal regime) and linked to the demo software house.
sign=$(sed -n "s/^  '\([A-Za-z0-9+\/=]\{300,\}\)');\$/\1/p" "$root/tools/db/demo.sql")
printf '[CONTRIBUINTE]\nCNPJ=47351928000184\nIE=110332717117\ncRegTrib=3\nCNPJSoftwareHouse=16574231000149\nsignAC=%s\n[EMULADOR]\nARQUIVO_ESTADO=%s\n' \
  "$sign" "$work/sat-emulador/estado.txt" > "$work/sat-emulador.ini"
# Two sales, one per cycle.
cp "$root/samples/venda-simples.txt" "$root/samples/venda-cpf.txt" "$work/txt/"

mkdir -p "$(dirname "$out")"
# The receipt printer is a file named relative to the working folder: keep it in the scratch folder.
cd "$work"
SAT_EMULADOR_INI="$work/sat-emulador.ini" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1024x768x24" "$bin/tools/window-shot/monitor-window-shot" "$work" "$out" 2
echo "screenshot: $out"
