#!/usr/bin/env bash
# install_test.sh SOURCE_DIR BUILD_DIR
# Installs twice into a temporary folder and checks the tree, the files written with that folder's
# paths, the owner-only config.ini, and that the second run keeps what the shop has changed.
set -uo pipefail
src="$1"
export BUILD_DIR="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/monitor-sat-install.XXXXXX")"
trap 'rm -rf "$work"' EXIT
prefix="$work/loja/monitor-sat"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
install_once() {
  bash "$src/scripts/install.sh" --files-only --emulator "$@" "$prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "install.sh exited with $?"; }
}
tree() { (cd "$prefix" && find . -printf '%p %m\n' | LC_ALL=C sort); }

# Without a terminal number and no terminal to ask at, nothing is laid out.
if bash "$src/scripts/install.sh" --files-only "$prefix" </dev/null >"$work/install.log" 2>&1; then
  fail "install without --caixa and without a terminal succeeded"
fi
grep -q -- "--caixa" "$work/install.log" || fail "install without --caixa does not name the option: $(cat "$work/install.log")"
[ ! -e "$prefix" ] || fail "install without --caixa laid out $prefix"
for wrong in 0 000 1000 abc; do
  bash "$src/scripts/install.sh" --files-only --caixa "$wrong" "$prefix" </dev/null >/dev/null 2>&1 &&
    fail "install took the terminal number $wrong"
done

install_once --caixa 7
for d in txt Retorno SAT/CFeVenda SAT/CFeCanc SAT/Envio Dados imagens sat-emulador share/autostart share/samples; do
  [ -d "$prefix/$d" ] || fail "folder $d missing"
done
for f in monitor-sat monitor-db-create libsat-emulador.so config.ini ArqVerifica.ini sat-emulador.ini.exemplo \
         share/monitor-sat.service share/monitor-sat.desktop share/autostart/monitor-sat.desktop \
         share/samples/venda-simples.txt; do
  [ -f "$prefix/$f" ] || fail "file $f missing"
done
[ -x "$prefix/monitor-sat" ] || fail "monitor-sat not executable"
"$prefix/monitor-sat" --version | grep -q '^monitor-sat ' || fail "installed monitor-sat --version"
[ "$(stat -c %a "$prefix/config.ini")" = 600 ] || fail "config.ini mode $(stat -c %a "$prefix/config.ini"), not 600"
grep -q "^PATH=$prefix/Dados/DADOS.GDB"$'\r'"\$" "$prefix/config.ini" || fail "config.ini PATH: $(cat "$prefix/config.ini")"
grep -q "^CAIXA=007"$'\r'"\$" "$prefix/ArqVerifica.ini" || fail "ArqVerifica.ini terminal: $(cat "$prefix/ArqVerifica.ini")"
grep -qx "ExecStart=$prefix/monitor-sat --headless" "$prefix/share/monitor-sat.service" || fail "unit ExecStart"
grep -qx "WorkingDirectory=$prefix" "$prefix/share/monitor-sat.service" || fail "unit WorkingDirectory"
grep -qx "Restart=on-failure" "$prefix/share/monitor-sat.service" || fail "unit Restart"
grep -qx "Exec=$prefix/monitor-sat" "$prefix/share/monitor-sat.desktop" || fail "desktop Exec"
if grep -l /opt/monitor-sat "$prefix"/share/*.service "$prefix"/share/*.desktop "$prefix/config.ini"; then
  fail "the default folder left in a file above"
fi
for d in $(sed -n 's/^ReadWritePaths=//p' "$prefix/share/monitor-sat.service"); do
  [ -d "$d" ] || fail "ReadWritePaths names $d, which the install did not make"
done

# What the shop changes stays; programs are replaced.
printf '[DADOS]\r\nPATH=servidor:/dados/LOJA.FDB\r\n' >"$prefix/config.ini"
printf '[PAFECF]\r\nCAIXA=004\r\n' >"$prefix/ArqVerifica.ini"
printf 'banco' >"$prefix/Dados/DADOS.GDB"
printf '|N|001|X|\r\n' >"$prefix/txt/venda.txt"
printf 'ret' >"$prefix/Retorno/r.txt"
before="$(tree)"
sums_before="$(cd "$prefix" && md5sum config.ini ArqVerifica.ini Dados/DADOS.GDB txt/venda.txt Retorno/r.txt)"
# Another number given again leaves the terminal's own, and says so.
install_once --caixa 9
grep -q "CAIXA=004 (not 009)" "$work/install.log" || fail "a different --caixa not reported: $(cat "$work/install.log")"
[ "$(tree)" = "$before" ] || { fail "second run changed the tree"; diff <(echo "$before") <(tree); }
sums_after="$(cd "$prefix" && md5sum config.ini ArqVerifica.ini Dados/DADOS.GDB txt/venda.txt Retorno/r.txt)"
[ "$sums_after" = "$sums_before" ] || { fail "second run changed the shop's files"; diff <(echo "$sums_before") <(echo "$sums_after"); }

# Without the emulator option no emulator is laid out.
rm -rf "$prefix"
bash "$src/scripts/install.sh" --files-only --caixa 001 "$prefix" >"$work/install.log" 2>&1 || fail "install without emulator"
[ ! -e "$prefix/libsat-emulador.so" ] || fail "emulator installed without --emulator"

[ $failures -eq 0 ] && echo "install: tree and second run as expected"
exit $((failures > 0))
