#!/usr/bin/env bash
# The Windows build, proven on Linux:
#   - both targets cross-built with MinGW-w64: build/windows (64-bit) and build/windows32 (32-bit);
#   - the 32-bit SAT emulator (and the test SAT library) read as a device maker ships it:
#     undecorated export names, and in its code the stdcall functions removing their own
#     arguments, the cdecl ones not;
#   - under 64-bit Wine (its own prefix in build/wine, no display): every test suite of the 64-bit
#     build (the emulator DLL through both bindings among them), sat-console activating the
#     emulator, reading its status and issuing a sale through both bindings, the coupon's
#     signature verified here with xmlsec1, and extrato.exe writing a receipt to a file port in a
#     folder with accents, byte for byte the receipt of the Linux build.
# These machines run no 32-bit code, so the 32-bit build is compiled and inspected only.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
started=$(date +%s)

wine=/usr/lib/wine/wine64
for tool in x86_64-w64-mingw32-g++-posix i686-w64-mingw32-g++-posix i686-w64-mingw32-objdump "$wine"; do
  if ! command -v "$tool" >/dev/null; then
    echo "test-windows: $tool não encontrado; instale as dependências com: bash tools/install-deps.sh" >&2
    exit 1
  fi
done

bash scripts/build.sh windows
bash scripts/build.sh windows32

status=0
falha() {
  echo "test-windows: FALHA: $*" >&2
  status=1
}

# --- 32 bits: the emulator and the test SAT library in both conventions --------------------------------------------
funcoes=(AssociarAssinatura AtivarSAT AtualizarSoftwareSAT BloquearSAT CancelarUltimaVenda
  ComunicarCertificadoICPBRASIL ConfigurarInterfaceDeRede ConsultarNumeroSessao ConsultarSAT
  ConsultarStatusOperacional DesbloquearSAT EnviarDadosVenda ExtrairLogs TesteFimAFim
  TrocarCodigoDeAtivacao)
dir32=build/windows32
exportados() {
  i686-w64-mingw32-objdump -p "$1" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | awk 'NR > 1 && NF { print $NF }'
}
# The instructions of one function, from its label to the next (awk reads to the end, so that
# objdump never writes into a closed pipe).
corpo() {
  i686-w64-mingw32-objdump -d --no-show-raw-insn "$1" | awk -v rotulo="<$2>:" '
    index($0, rotulo) { dentro = 1; next }
    dentro && /^[0-9a-f]+ <.*>:$/ { dentro = 0 }
    dentro { print }'
}
for dll in tools/sat-emulator/sat-emulador.dll tools/sat-emulator/sat-emulador-cdecl.dll \
  tests/windows/sat-teste.dll tests/windows/sat-teste-cdecl.dll; do
  tabela=$(exportados "$dir32/$dll")
  for f in "${funcoes[@]}"; do
    grep -qx "$f" <<<"$tabela" || falha "$dll não exporta $f"
  done
  if grep -q '[@]\|^_' <<<"$tabela"; then falha "$dll exporta nomes decorados: $(grep '[@]\|^_' <<<"$tabela" | head -3)"; fi
  echo "test-windows: $dll (i686) exporta as ${#funcoes[@]} funções sem decoração"
done
# stdcall: the callee removes its arguments (ret with their size: 4 bytes for ConsultarSAT, 20 for
# AtivarSAT); cdecl: a plain ret, the caller removes them.
for par in "tools/sat-emulator/sat-emulador.dll tools/sat-emulator/sat-emulador-cdecl.dll" \
  "tests/windows/sat-teste.dll tests/windows/sat-teste-cdecl.dll"; do
  read -r stdcall cdecl <<<"$par"
  for caso in "ConsultarSAT 4 0x4" "AtivarSAT 20 0x14" "TrocarCodigoDeAtivacao 20 0x14"; do
    read -r f bytes ret <<<"$caso"
    grep -q "ret  *\\\$$ret\$" <<<"$(corpo "$dir32/$stdcall" "_$f@$bytes")" ||
      falha "$f em $stdcall não é stdcall (sem ret \$$ret)"
    codigo=$(corpo "$dir32/$cdecl" "_$f")
    [ -n "$codigo" ] || falha "$f não encontrada em $cdecl"
    if grep -q 'ret  *\$' <<<"$codigo"; then falha "$f em $cdecl não é cdecl"; fi
  done
done
echo "test-windows: convenções conferidas no código i686: stdcall retira os argumentos, cdecl não"

# --- 64 bits under Wine ---------------------------------------------------------------------------
export WINEPREFIX="$root/build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "test-windows: criando o prefixo do Wine em $WINEPREFIX (só na primeira vez)"
  "$wine" wineboot --init >/dev/null 2>&1
fi
# One Wine server for the whole run (each program starts in a fraction of a second then), ended
# with the script.
/usr/lib/wine/wineserver64 -p >/dev/null 2>&1 </dev/null || true  # already running: that one serves
# The prefix brought up to date and its services started before the suites start in parallel.
"$wine" wineboot >/dev/null 2>&1 </dev/null
trap '/usr/lib/wine/wineserver64 -k >/dev/null 2>&1 || true' EXIT
windows() { printf 'Z:%s' "$(realpath -m "$1")"; }

xml=build/windows/gtest-xml
rm -rf "$xml"
mkdir -p "$xml"
GTEST_OUTPUT="xml:$(windows "$xml")/" ctest --test-dir build/windows --output-on-failure -j 2 --timeout 240 || status=1
read -r testes falhas suites < <(cat "$xml"/*.xml | awk '
  /<testsuites / { match($0, / tests="[0-9]+"/); t += substr($0, RSTART + 8, RLENGTH - 9)
                   match($0, / failures="[0-9]+"/); f += substr($0, RSTART + 11, RLENGTH - 12); s++ }
  END { print t + 0, f + 0, s + 0 }')
echo "test-windows: Wine 64 bits: $testes testes em $suites suítes, $falhas falhas"
[ "$testes" -gt 0 ] && [ "$falhas" -eq 0 ] || falha "suítes sob o Wine"

trabalho=$(mktemp -d "$root/build/windows/wine-XXXXXX")
trap '/usr/lib/wine/wineserver64 -k >/dev/null 2>&1 || true; rm -rf "$trabalho"' EXIT

# sat-console.exe with the emulator DLL through both bindings, each on a new kit: it activates,
# reads the status and issues a sale, whose signed coupon xmlsec1 verifies here.
for conv in stdcall cdecl; do
  kit="$trabalho/kit-$conv"
  mkdir -p "$kit"
  printf '%s\r\n' '[CONTRIBUINTE]' 'CNPJ=61754786000127' 'IE=111111111111' 'IM=123123' 'cRegTrib=3' \
    'CNPJSoftwareHouse=11222333000181' 'signAC=AssinaturaDeTesteDoAplicativoComercial' \
    '[SAT]' 'AtivadoInicialmente=N' "ArquivoEstado=$(windows "$kit/estado/estado.txt")" >"$kit/emulador.ini"
  console=(env SAT_EMULADOR_INI="$(windows "$kit/emulador.ini")" "$wine" build/windows/tools/sat-console/sat-console.exe
    --lib "$(windows build/windows/tools/sat-emulator/sat-emulador.dll)" "--$conv" --code 12345678
    --pasta "$(windows "$kit")")
  grep -q '^codigoDeRetorno: 10002' <<<"$("${console[@]}" status || true)" ||
    falha "sat-console --$conv: o kit novo devia recusar o status antes da ativação"
  "${console[@]}" ativar 61754786000127 --uf 35 --certificado 1 >"$kit/ativar.out" ||
    falha "sat-console --$conv ativar: $(head -3 "$kit/ativar.out")"
  "${console[@]}" status >"$kit/status.out" || falha "sat-console --$conv status: $(head -3 "$kit/status.out")"
  "${console[@]}" enviar "$(windows tests/tools/sat-emulator/fixtures/venda.xml)" >"$kit/enviar.out" ||
    falha "sat-console --$conv enviar: $(head -3 "$kit/enviar.out")"
  chave=$(sed -n 's/^chave: \([0-9]\{44\}\)\r\{0,1\}$/\1/p' "$kit/enviar.out")
  cupom="$kit/SAT/CFeVenda/AD$chave.xml"
  if [ -n "$chave" ] && [ -f "$cupom" ] &&
    xmlsec1 --verify --trusted-pem "$kit/estado/emulador-certificado.pem" --id-attr:Id infCFe "$cupom" \
      >"$kit/xmlsec.out" 2>&1; then
    echo "test-windows: sat-console.exe --$conv com sat-emulador.dll: ativar, status e enviar; a assinatura do CF-e $chave confere (xmlsec1)"
  else
    falha "sat-console --$conv: cupom assinado ausente ou assinatura recusada ($(tail -2 "$kit/xmlsec.out" 2>/dev/null))"
  fi
done

# extrato.exe: the short receipt to a file port in a folder with accents, against the Linux build's.
pasta="$trabalho/Relatórios ação"
mkdir -p "$pasta"
cupom=tests/sat/extrato/fixtures/cfe-venda.xml
"$wine" build/windows/tools/extrato/extrato.exe --port "$(windows "$pasta/recibo.bin")" "$(windows "$cupom")" >/dev/null ||
  falha "extrato.exe"
# The Linux tool of the optimised build (built alone when that build is not there yet).
[ -x build/release/tools/extrato/extrato ] || BUILD_TARGETS=extrato bash scripts/build.sh release >/dev/null
build/release/tools/extrato/extrato --port "$trabalho/recibo-linux.bin" "$cupom" >/dev/null
referencia="$trabalho/recibo-linux.bin"
if cmp -s "$pasta/recibo.bin" "$referencia"; then
  echo "test-windows: extrato.exe numa porta de arquivo em \"Relatórios ação\": $(stat -c %s "$pasta/recibo.bin") bytes iguais a $referencia"
else
  falha "o recibo do extrato.exe difere de $referencia"
fi

echo "test-windows: $(($(date +%s) - started)) s"
exit $status
