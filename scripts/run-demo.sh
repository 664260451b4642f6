#!/usr/bin/env bash
# Installs what is needed, builds the monitor and runs it on an embedded demo
# database with the SAT emulator as the device.
#
# Layout made under build/demo (the folder the monitor treats as its own):
#   monitor-sat            the program
#   config.ini             database location (Dados/DADOS.GDB)
#   Dados/DADOS.GDB        demo database (one company set up for the emulator)
#   libsat-emulador.so     the SAT emulator
#   sat-emulador.ini       emulator settings (state kept in sat-emulador/)
# Extra arguments go to the monitor (default: --headless --once).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

bash tools/install-deps.sh
bash scripts/build.sh release

bin="$root/build/release"
demo="$root/build/demo"
mkdir -p "$demo/Dados" "$demo/txt" "$demo/Retorno" "$demo/sat-emulador"

cp -f "$bin/monitor/monitor-sat" "$demo/"
cp -f "$bin/tools/sat-emulator/libsat-emulador.so" "$demo/"

if [ ! -f "$demo/Dados/DADOS.GDB" ]; then
  "$bin/tools/db/monitor-db-create" "$demo/Dados/DADOS.GDB" --demo \
      --sat-lib "$demo/libsat-emulador.so" --printer-port extrato.txt
fi
if [ ! -f "$demo/sat-emulador.ini" ]; then
  # The kit comes activated for the demo shop (normal regime) and linked to the demo software house.
  sign=$(sed -n "s/^  '\([A-Za-z0-9+\/=]\{300,\}\)');\$/\1/p" "$root/tools/db/demo.sql")
  printf '[CONTRIBUINTE]\nCNPJ=47351928000184\nIE=110332717117\ncRegTrib=3\nCNPJSoftwareHouse=16574231000149\nsignAC=%s\n[EMULADOR]\nARQUIVO_ESTADO=%s\n' \
    "$sign" "$demo/sat-emulador/estado.txt" > "$demo/sat-emulador.ini"
fi
if [ ! -f "$demo/ArqVerifica.ini" ]; then
  # Terminal 001 with two decimals, as a shop's first terminal is set up.
  printf '[PAFECF]\r\nCAIXA=001\r\n[GERAL]\r\nDECIMAIS=2\r\n' > "$demo/ArqVerifica.ini"
fi
export SAT_EMULADOR_INI="$demo/sat-emulador.ini"

if [ "$#" -eq 0 ]; then set -- --headless --once; fi
# Relative printer files (extrato.txt) land in the demo folder.
cd "$demo"
exec "$demo/monitor-sat" "$@"
