#!/usr/bin/env bash
# Lays out an installation of the monitor in one folder (default /opt/monitor-sat).
#
#   scripts/install.sh [--caixa NNN] [--emulator] [--autostart] [--files-only] [PREFIX]
#
#   --caixa NNN   this terminal's number (1 to 999, written with three digits: 001) for a new
#                 ArqVerifica.ini; without it the install asks for it at the terminal, and fails
#                 when there is none to ask at. Each monitor of a shop needs its own number: a
#                 second monitor started for a terminal that one already serves refuses to work.
#                 An existing ArqVerifica.ini is never changed (a different --caixa is reported).
#   --emulator    also install the SAT emulator (libsat-emulador.so) and an example of its
#                 settings (sat-emulador.ini.exemplo), for a demo or training terminal
#   --autostart   (as root) start the window at every desktop log-in: the desktop entry is also
#                 copied into /etc/xdg/autostart. Not with the service: one monitor per folder.
#   --files-only  lay out PREFIX only: no user, no ownership, nothing outside PREFIX
#                 (what the tests and a packager use)
#
# The programs come from the release build (BUILD_DIR, default build/release; build it first with
# scripts/build.sh release). Safe to run again: programs and the unit and desktop files are
# replaced, while config.ini, ArqVerifica.ini, the database and the data folders are never
# touched once they exist.
#
# As root (and without --files-only) it also creates the system user monitor-sat, gives it the
# data folders, and puts the systemd unit into /etc/systemd/system and the desktop entry into
# /usr/share/applications (and /etc/xdg/autostart with --autostart). It enables no service: choose
# the service (headless) or the window, never both on one folder; see README.md.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

emulator=0
autostart=0
files_only=0
prefix=/opt/monitor-sat
caixa=""
while [ $# -gt 0 ]; do
  case "$1" in
    --caixa)
      [ $# -ge 2 ] || { echo "install: --caixa needs the terminal number" >&2; exit 2; }
      caixa="$2"; shift ;;
    --caixa=*) caixa="${1#--caixa=}" ;;
    --emulator) emulator=1 ;;
    --autostart) autostart=1 ;;
    --files-only) files_only=1 ;;
    -h | --help) sed -n '2,27p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "install: unknown option $1" >&2; exit 2 ;;
    *) prefix="$1" ;;
  esac
  shift
done
case "$prefix" in
  /*) ;;
  *) prefix="$(pwd)/$prefix" ;;
esac
prefix="${prefix%/}"

# The terminal number, checked before anything is laid out: 1 to 3 digits, not 000 (a sale file's
# 000 means any terminal), written with three.
terminal_number() {
  case "$1" in
    '' | *[!0-9]*) return 1 ;;
  esac
  [ ${#1} -le 3 ] && [ $((10#$1)) -gt 0 ] && printf '%03d' $((10#$1))
}
if [ ! -e "$prefix/ArqVerifica.ini" ] && [ -z "$caixa" ]; then
  if [ -t 0 ]; then
    read -r -p "Número do caixa (terminal) deste monitor, de 001 a 999: " caixa || caixa=""
  else
    echo "install: give this terminal's number with --caixa NNN (each monitor of the shop needs its own)" >&2
    exit 2
  fi
fi
if [ -n "$caixa" ]; then
  caixa_ok="$(terminal_number "$caixa")" ||
    { echo "install: terminal number '$caixa' is not a number from 1 to 999" >&2; exit 2; }
  caixa="$caixa_ok"
fi

build="${BUILD_DIR:-$root/build/release}"
monitor_bin="$build/monitor/monitor-sat"
dbcreate_bin="$build/tools/db/monitor-db-create"
emulator_lib="$build/tools/sat-emulator/libsat-emulador.so"
for program in "$monitor_bin" "$dbcreate_bin"; do
  [ -x "$program" ] || { echo "install: $program not found; run scripts/build.sh release first" >&2; exit 1; }
done
if [ $emulator -eq 1 ] && [ ! -f "$emulator_lib" ]; then
  echo "install: $emulator_lib not found; run scripts/build.sh release first" >&2
  exit 1
fi

system=0
if [ $files_only -eq 0 ] && [ "$(id -u)" -eq 0 ]; then system=1; fi
user=monitor-sat

# Folders the monitor reads and writes beside its executable.
data_dirs=(txt Retorno SAT SAT/CFeVenda SAT/CFeCanc SAT/Envio Dados imagens sat-emulador)
mkdir -p "$prefix" "$prefix/share"
for d in "${data_dirs[@]}"; do mkdir -p "$prefix/$d"; done

# Programs: replaced on every run (install -m writes a new file, so a running monitor keeps its copy).
install -m 0755 "$monitor_bin" "$prefix/monitor-sat"
install -m 0755 "$dbcreate_bin" "$prefix/monitor-db-create"
if [ $emulator -eq 1 ]; then
  install -m 0644 "$emulator_lib" "$prefix/libsat-emulador.so"
  sign=$(sed -n "s/^  '\([A-Za-z0-9+\/=]\{300,\}\)');\$/\1/p" "$root/tools/db/demo.sql")
  {
    printf '; Settings of the SAT emulator for the demo shop of monitor-db-create --demo.\n'
    printf '; Copy to sat-emulador.ini and name it in SAT_EMULADOR_INI (see the service unit).\n'
    printf '[CONTRIBUINTE]\nCNPJ=47351928000184\nIE=110332717117\ncRegTrib=3\n'
    printf 'CNPJSoftwareHouse=16574231000149\nsignAC=%s\n' "$sign"
    printf '[EMULADOR]\nARQUIVO_ESTADO=%s/sat-emulador/estado.txt\n' "$prefix"
  } > "$prefix/sat-emulador.ini.exemplo"
fi

# The unit and the desktop entry, with this installation's folder written in.
subst() { sed "s#/opt/monitor-sat#$prefix#g" "$1" > "$2"; chmod 0644 "$2"; }
subst "$root/packaging/monitor-sat.service" "$prefix/share/monitor-sat.service"
subst "$root/packaging/monitor-sat.desktop" "$prefix/share/monitor-sat.desktop"
# One SAT for several checkouts, where built: the hub (its unit is enabled by hand, on the machine
# with the device) and the library the terminals load in its place, each with example settings.
if [ -x "$build/tools/sat-hub/sat-hub" ] && [ -f "$build/tools/sat-rede/libsat-rede.so" ]; then
  install -m 0755 "$build/tools/sat-hub/sat-hub" "$prefix/sat-hub"
  install -m 0644 "$build/tools/sat-rede/libsat-rede.so" "$prefix/libsat-rede.so"
  subst "$root/packaging/sat-hub.service" "$prefix/share/sat-hub.service"
  printf '; sat-hub settings (see README.md); copy to sat-hub.ini, chmod 600.\n[HUB]\nENDERECO=127.0.0.1\nPORTA=8095\nBIBLIOTECA=/caminho/da/biblioteca/do/fabricante.so\nCONVENCAO=stdcall\nCODIGO_ATIVACAO=\nCLIENTES=127.0.0.0/8,::1\n[TOKENS]\n' \
    > "$prefix/sat-hub.ini.exemplo"
  printf '; libsat-rede.so settings (see README.md); copy to sat-rede.ini beside the library.\n[HUB]\nURL=http://127.0.0.1:8095\nCAIXA=001\nTOKEN=\nTEMPO_LIMITE=60\n' \
    > "$prefix/sat-rede.ini.exemplo"
fi
mkdir -p "$prefix/share/autostart"
install -m 0644 "$prefix/share/monitor-sat.desktop" "$prefix/share/autostart/monitor-sat.desktop"
install -m 0644 "$root/README.md" "$prefix/share/README.md"
mkdir -p "$prefix/share/samples"
install -m 0644 "$root"/samples/*.txt "$root/samples/README.md" "$prefix/share/samples/"

# Settings: written once, never replaced. config.ini holds the database password: owner only.
if [ ! -e "$prefix/config.ini" ]; then
  (umask 077 && printf '[DADOS]\r\nPATH=%s/Dados/DADOS.GDB\r\nUSUARIO=SYSDBA\r\nSENHA=masterkey\r\n' \
      "$prefix" > "$prefix/config.ini")
fi
if [ ! -e "$prefix/ArqVerifica.ini" ]; then
  printf '[PAFECF]\r\nCAIXA=%s\r\n[GERAL]\r\nDECIMAIS=2\r\n' "$caixa" > "$prefix/ArqVerifica.ini"
  chmod 0644 "$prefix/ArqVerifica.ini"
else
  kept="$(sed -n 's/^CAIXA=\([^\r]*\).*/\1/p' "$prefix/ArqVerifica.ini" | head -n 1)"
  if [ -n "$caixa" ] && [ "$kept" != "$caixa" ]; then
    echo "install: $prefix/ArqVerifica.ini kept with CAIXA=$kept (not $caixa); edit it to change the terminal" >&2
  fi
  caixa="$kept"
fi

# The database of config.ini, when it exists, gets the monitor's tables it lacks: the monitor itself
# creates none. The password goes through the environment, never the command line.
ini_value() { sed -n "s/^$1=\([^\r]*\).*/\1/Ip" "$prefix/config.ini" | head -n 1; }
db_path="$(ini_value PATH)"
case "$db_path" in
  "") ;;
  /*|[A-Za-z]:*) [ -e "$db_path" ] || db_path="" ;;
esac
if [ -n "$db_path" ]; then
  if ! ISC_PASSWORD="$(ini_value SENHA)" "$prefix/monitor-db-create" --atualizar "$db_path" \
      --user "$(ini_value USUARIO)"; then
    echo "install: the database $db_path was not upgraded; run $prefix/monitor-db-create --atualizar $db_path" \
         "once it can be reached, before the monitor starts" >&2
  fi
fi

if [ $system -eq 1 ]; then
  if ! id -u "$user" >/dev/null 2>&1; then
    useradd --system --user-group --home-dir "$prefix" --no-create-home \
        --shell /usr/sbin/nologin --comment "Monitor SAT" "$user"
  fi
  chown "$user:$user" "$prefix/config.ini"
  for d in "${data_dirs[@]}"; do chown "$user:$user" "$prefix/$d"; done
  [ ! -e "$prefix/Dados/DADOS.GDB" ] || chown "$user:$user" "$prefix/Dados/DADOS.GDB"
  install -m 0644 "$prefix/share/monitor-sat.service" /etc/systemd/system/monitor-sat.service
  install -d /usr/share/applications
  install -m 0644 "$prefix/share/monitor-sat.desktop" /usr/share/applications/monitor-sat.desktop
  if [ $autostart -eq 1 ]; then
    install -d /etc/xdg/autostart
    install -m 0644 "$prefix/share/autostart/monitor-sat.desktop" /etc/xdg/autostart/monitor-sat.desktop
  fi
  if [ -d /run/systemd/system ]; then systemctl daemon-reload; fi
fi

cat <<EOF
Installed in $prefix
  program:     $prefix/monitor-sat
  settings:    $prefix/config.ini (database), $prefix/ArqVerifica.ini (terminal $caixa)
  sale files:  $prefix/txt      return files: $prefix/Retorno
  unit:        $prefix/share/monitor-sat.service   desktop entry: $prefix/share/monitor-sat.desktop
EOF
if [ ! -e "$prefix/Dados/DADOS.GDB" ]; then
  echo "No database yet: create one with $prefix/monitor-db-create $prefix/Dados/DADOS.GDB (--demo for the demo shop)"
  echo "or point config.ini at the shop's server (host:/path)."
fi
if [ $system -eq 1 ]; then
  echo "Service (headless): systemctl enable --now monitor-sat"
  echo "Window: from the desktop menu, or at every log-in with --autostart; never both on one folder."
fi
