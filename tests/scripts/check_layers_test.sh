#!/usr/bin/env bash
# scripts/check-layers.sh on small trees of its own: a sound one passes, and each kind of wrong
# arrow (between top folders, inside one, on a link line, from a benchmark into a test folder, a
# loop) fails and is named.
set -euo pipefail
script="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# A tree outside any git work tree: the script then lists the files itself.
tree() {
  rm -rf "$work/t"
  mkdir -p "$work/t/scripts"
  cp "$script" "$work/t/scripts/check-layers.sh"
  local entrada path content
  for entrada in "$@"; do
    path="${entrada%%=*}"
    content="${entrada#*=}"
    mkdir -p "$work/t/$(dirname "$path")"
    printf '%b\n' "$content" >"$work/t/$path"
  done
}

expect() {  # expect pass|fail WHAT [TEXT THE FAULT NAMES]
  local want="$1" what="$2" text="${3:-}" out rc=0
  out="$(bash "$work/t/scripts/check-layers.sh" 2>&1)" || rc=$?
  if [ "$want" = pass ] && [ $rc -ne 0 ]; then
    echo "FAIL: $what: expected a pass, got:"; echo "$out"; failures=$((failures + 1))
  elif [ "$want" = fail ] && { [ $rc -eq 0 ] || ! grep -qF -- "$text" <<<"$out"; }; then
    echo "FAIL: $what: expected a failure naming '$text', got (rc $rc):"; echo "$out"; failures=$((failures + 1))
  else
    echo "ok: $what"
  fi
}

sound=(
  'platform/core/Text.h=#pragma once'
  'platform/ports/Port.h=#include "platform/core/Text.h"'
  'platform/CMakeLists.txt=target_link_libraries(platform_ports PUBLIC platform_core)'
  'data/ui/Ui.h=#pragma once'
  'data/recordset/Rs.h=#include "data/ui/Ui.h"\n#include "platform/core/Text.h"'
  'data/recordset/CMakeLists.txt=add_project_library(data_recordset SOURCES Rs.cpp\n  LIBS data_ui # the boxes\n  platform_core)'
  'sat/cfe/CFe.h=#include "platform/core/Text.h"'
  'tests/support/Temp.h=#pragma once'
  'tests/sat/CFeTest.cpp=#include "sat/cfe/CFe.h"\n#include "tests/support/Temp.h"'
  'bench/sat_cfe/Bench.cpp=#include "sat/cfe/CFe.h"\n#include "tests/support/Temp.h"'
  'bench/sat_cfe/CMakeLists.txt=add_project_benchmark(bench_sat_cfe SOURCES Bench.cpp LIBS sat_cfe test_support)'
  'tests/support/CMakeLists.txt=add_project_library(test_support SOURCES Temp.cpp)'
)
tree "${sound[@]}"
expect pass "a sound tree"

tree "${sound[@]}" 'sat/cfe/Leitor.h=#include "data/ui/Ui.h"'
expect fail "sat including data" "sat/cfe -> data/ui (1 includes)"

tree "${sound[@]}" 'data/ui/Caixa.h=#include "data/recordset/Rs.h"'
expect fail "a subfolder including one above it" "data/ui -> data/recordset (1 includes)"

tree "${sound[@]}" 'data/ui/CMakeLists.txt=add_project_library(data_ui SOURCES Ui.cpp\n  PRIVATE_LIBS data_recordset)'
expect fail "a link line up inside a top folder" "data/ui -> data/recordset (1 link lines)"

tree "${sound[@]}" 'sat/cfe/CMakeLists.txt=add_project_library(sat_cfe SOURCES CFe.cpp LIBS platform_core)\ntarget_link_libraries(sat_cfe PRIVATE data_ui)'
expect fail "a link line from sat to data" "sat/cfe -> data/ui (1 link lines)"

tree "${sound[@]}" 'bench/sat_cfe/Documento.cpp=#include "tests/sat/CFeTest.cpp"'
expect fail "a benchmark including a test folder" "bench/sat_cfe -> tests/sat (1 includes)"

tree "${sound[@]}" 'tests/sat/CMakeLists.txt=add_library(test_sat_fixture STATIC F.cpp)' \
  'bench/sat_cfe/CMakeLists.txt=add_project_benchmark(bench_sat_cfe SOURCES Bench.cpp LIBS sat_cfe test_sat_fixture)'
expect fail "a benchmark linking a test folder's library" "bench/sat_cfe -> tests/sat (1 link lines)"

tree "${sound[@]}" 'tests/sat/Volta.h=#include "tests/support/Temp.h"' 'tests/support/Ida.h=#include "tests/sat/Volta.h"'
expect fail "two folders in a loop" "in a loop"

[ $failures -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
