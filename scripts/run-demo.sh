#!/usr/bin/env bash
# Installs what is needed, builds the monitor and runs it on an embedded demo
# database with the SAT emulator as the device.
#
#   scripts/run-demo.sh [MONITOR ARGUMENTS...]
#
# Without arguments the monitor opens its window when a display is there, and
# runs headless (log on standard output, Ctrl+C ends it) when there is none.
# Arguments go to the monitor as they are, e.g. `--headless --once` for one
# processing cycle.
#
# Layout made under build/demo (the folder the monitor treats as its own):
#   monitor-sat            the program
#   config.ini             database location (Dados/DADOS.GDB, embedded engine)
#   ArqVerifica.ini        terminal 001
#   Dados/DADOS.GDB        demo database (one company set up for the emulator)
#   libsat-emulador.so     the SAT emulator
#   sat-emulador.ini       emulator settings (state kept in sat-emulador/)
#   txt/                   drop sale hand-off files here
#   Retorno/               one return file per sale sent to the device
#   SAT/                   XML of the coupons
#   extrato.prn            the receipt printer: ESC/POS bytes of every receipt, appended
#   samples/               sample sale files to copy into txt/
# Files already there (database, INI files) are kept: the demo goes on from where it stopped.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

bash tools/install-deps.sh
bash scripts/build.sh release

bin="$root/build/release"
demo="$root/build/demo"
mkdir -p "$demo/Dados" "$demo/txt" "$demo/Retorno" "$demo/SAT" "$demo/sat-emulador" "$demo/samples"

cp -f "$bin/monitor/monitor-sat" "$demo/"
cp -f "$bin/tools/sat-emulator/libsat-emulador.so" "$demo/"
cp -f "$root"/samples/*.txt "$root/samples/README.md" "$demo/samples/"

if [ ! -f "$demo/Dados/DADOS.GDB" ]; then
  "$bin/tools/db/monitor-db-create" "$demo/Dados/DADOS.GDB" --demo \
      --sat-lib "$demo/libsat-emulador.so" --printer-port extrato.prn
fi
if [ ! -f "$demo/config.ini" ]; then
  # The embedded engine ignores the password; the file holds it all the same, so owner-only.
  (umask 077 && printf '[DADOS]\r\nPATH=%s\r\nUSUARIO=SYSDBA\r\nSENHA=masterkey\r\n' \
      "$demo/Dados/DADOS.GDB" > "$demo/config.ini")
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

if [ "$#" -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  set -- --headless
fi

case " $* " in
  *" --once "*) when="runs one processing cycle now and ends" ;;
  *) when="looks into txt once a minute (the first look one minute after start)" ;;
esac
cat <<EOF

Demo installation: $demo
  Drop a sale file into:   $demo/txt
  Sample sale files:       $demo/samples   (e.g. cp $demo/samples/venda-simples.txt $demo/txt/)
  Return files appear in:  $demo/Retorno
  Receipts (ESC/POS) in:   $demo/extrato.prn
  Coupon XML in:           $demo/SAT
The monitor $when.
Starting: monitor-sat $*

EOF

# The printer port is a relative file name (its column holds 20 characters): it lands in the
# monitor's working folder, the demo folder. Not a ".txt" name, which the printer empties at every
# opening: this file keeps every receipt.
cd "$demo"
exec "$demo/monitor-sat" "$@"
