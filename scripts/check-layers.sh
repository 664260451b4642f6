#!/usr/bin/env bash
# Lists the arrows from folder to folder (data/recordset -> data/firebird, ...), both the includes
# of the sources and the link lines of the CMake files, and fails when an arrow points up the
# layers or when folders reach each other in a loop.
#
# Layers, top down: monitor -> issuing -> records -> data -> platform; sat -> platform. The
# program's layers above data may also use sat. Inside a top folder the subfolders have an order
# of their own (the list "order" below; files right in the top folder stand above all of them).
# tools/ and tests/ may use anything of the program, nothing of the program uses them or bench/
# and fuzz/; bench/, fuzz/ and tools/ use of tests/ only tests/support, the helpers they share.
#   scripts/check-layers.sh           check, print only the faults
#   scripts/check-layers.sh --list    also print every folder-to-folder arrow with its count
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
list=0
[ "${1:-}" = "--list" ] && list=1

# A folder is a top folder and its first subfolder ("data/recordset", "sat/cfe"); files right in
# a top folder ("monitor/main.cpp") belong to the top folder itself.
# The sources: those git tracks, or every source file when the folder is not a git work tree.
sources() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -- '*.h' '*.hpp' '*.cpp' '*.cc'
  else
    find . -path ./build -prune -o -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) -print |
      sed 's|^\./||'
  fi
}
sources_cmake() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -- '*CMakeLists.txt'
  else
    find . -path ./build -prune -o -type f -name CMakeLists.txt -print | sed 's|^\./||'
  fi | grep -E '^(monitor|issuing|records|data|sat|platform|tools|tests|bench|fuzz)/'
}

edges="$(
  sources |
    grep -E '^(monitor|issuing|records|data|sat|platform|tools|tests|bench|fuzz)/' |
    while IFS= read -r file; do
      grep -hoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' "$file" |
        sed -E 's/.*"([^"]+)"/\1/' | sed "s|^|$file |" || true
    done |
    awk '
      function folder(path,   n, p) {
        n = split(path, p, "/")
        return (n <= 2) ? p[1] : p[1] "/" p[2]
      }
      BEGIN { split("monitor issuing records data sat platform tools tests bench fuzz", t, " ")
              for (i in t) top[t[i]] = 1 }
      { split($2, q, "/"); if (!(q[1] in top)) next
        from = folder($1); to = folder($2)
        if (from != to) count[from " " to]++ }
      END { for (e in count) print e, count[e] }' |
    sort
)"

# The link lines: every target that a CMake file of a folder defines belongs to that folder;
# LIBS/PRIVATE_LIBS of the project's helpers and target_link_libraries give the arrows. A name no
# file defines literally ("platform_${part}") is found by the folder it is named after
# (platform_core -> platform/core); names of no folder here (Qt6::Widgets, ${CMAKE_DL_LIBS}) are
# outside libraries.
links="$(
  sources_cmake |
    while IFS= read -r file; do
      dir="$(dirname "$file")"
      printf '%s ' "$dir"
      sed -e 's/#.*//' "$file" | tr '\n\t' '  '
      echo
    done |
    awk -v dirs="$(sources | sed 's|/[^/]*$||' | sort -u | tr '\n' ' ')" '
      function folder(path,   n, p) {
        n = split(path, p, "/")
        return (n <= 1) ? p[1] : p[1] "/" p[2]
      }
      BEGIN { n = split(dirs, d, " "); for (i = 1; i <= n; i++) isdir[d[i]] = 1 }
      {
        dir = $1; rest = substr($0, length($1) + 2)
        while (match(rest, /[A-Za-z_]+[ ]*\([^)]*\)/)) {
          cmd = substr(rest, RSTART, RLENGTH); rest = substr(rest, RSTART + RLENGTH)
          name = cmd; sub(/[ ]*\(.*/, "", name); args = cmd; sub(/^[^(]*\(/, "", args); sub(/\)$/, "", args)
          k = split(args, a, " ")
          if (k == 0) continue
          if (name ~ /^(add_project_library|add_project_test|add_project_benchmark|add_project_fuzzer|add_library|add_executable)$/) {
            defined[a[1]] = folder(dir)
            collecting = 0
            for (i = 2; i <= k; i++) {
              if (a[i] ~ /^[A-Z_]+$/) { collecting = (a[i] == "LIBS" || a[i] == "PRIVATE_LIBS"); continue }
              if (collecting) { nl++; from[nl] = a[1]; to[nl] = a[i] }
            }
          } else if (name == "target_link_libraries") {
            for (i = 2; i <= k; i++) {
              if (a[i] ~ /^(PUBLIC|PRIVATE|INTERFACE)$/) continue
              nl++; from[nl] = a[1]; to[nl] = a[i]
            }
          }
        }
      }
      function place(t,   m, parts, q) {
        if (t in defined) return defined[t]
        m = split(t, parts, "_")
        if (m >= 2 && ((parts[1] "/" parts[2]) in isdir)) return parts[1] "/" parts[2]
        return ""
      }
      END {
        for (i = 1; i <= nl; i++) {
          f = place(from[i]); g = place(to[i])
          if (f != "" && g != "" && f != g) count[f " " g]++
        }
        for (e in count) print e, count[e]
      }' |
    sort
)"

status=0
if [ "$list" = 1 ]; then
  echo "includes:"
  echo "$edges" | awk 'NF { printf "  %-28s -> %-28s %d\n", $1, $2, $3 }'
  echo "link lines:"
  echo "$links" | awk 'NF { printf "  %-28s -> %-28s %d\n", $1, $2, $3 }'
fi

# Upward arrows, judged by the top folders and, inside one, by the order of its subfolders.
judge() {
  awk -v kind="$1" '
  BEGIN {
    # what each top folder of the program may include besides itself
    allow["platform"] = ""
    allow["sat"] = " platform "
    allow["data"] = " platform "
    allow["records"] = " data platform sat "
    allow["issuing"] = " records data platform sat "
    allow["monitor"] = " issuing records data platform sat "
    # the subfolders of each top folder of the program, top down
    order["monitor"] = "gui headless window mensagem core"
    order["issuing"] = "importacao recuperacao retorno cfe configuracao empresa fiscal caixa"
    order["records"] = "auxiliares zarvell produtos common"
    order["data"] = "modules settings recordset util ui firebird"
    order["sat"] = "extrato_report extrato escpos device cfe"
    order["platform"] = "ports dynlib crypto core"
    for (t in order) { n = split(order[t], o, " "); for (i = 1; i <= n; i++) rank[t "/" o[i]] = i }
  }
  NF {
    split($1, a, "/"); split($2, b, "/")
    what = "(" $3 " " kind ")"
    if (a[1] == "bench" || a[1] == "fuzz" || a[1] == "tools") {
      if (b[1] == "tests" && $2 != "tests/support") print "  " $1 " -> " $2 " " what
      else if (a[1] == "tools" && (b[1] == "bench" || b[1] == "fuzz")) print "  " $1 " -> " $2 " " what
      next
    }
    if (!(a[1] in allow)) next
    if (a[1] != b[1]) {
      if (index(allow[a[1]], " " b[1] " ") == 0) print "  " $1 " -> " $2 " " what
      next
    }
    # Inside one top folder: the top folder itself stands above its subfolders.
    ra = ($1 == a[1]) ? 0 : rank[$1]; rb = ($2 == b[1]) ? 0 : rank[$2]
    if (ra == "" || rb == "") {
      missing = (ra == "") ? $1 : $2
      if (!(missing in told)) {
        told[missing] = 1
        print "check-layers: " missing " has no place in the order of " a[1] "/ (scripts/check-layers.sh, order[\"" a[1] "\"]); its arrows are not judged" > "/dev/stderr"
      }
      next
    }
    if (ra >= rb) print "  " $1 " -> " $2 " " what
  }'
}
upward="$( { echo "$edges" | judge includes; echo "$links" | judge "link lines"; } )"
if [ -n "$upward" ]; then
  echo "check-layers: arrows that point up or sideways:" >&2
  echo "$upward" >&2
  status=1
fi

# Loops: a folder that reaches itself again through the arrows.
loops="$( { echo "$edges"; echo "$links"; } | awk '
  NF { next_[$1] = next_[$1] " " $2; nodes[$1] = 1; nodes[$2] = 1 }
  function visit(n,   k, m, parts, i) {
    state[n] = 1; stack[++depth] = n
    k = split(next_[n], parts, " ")
    for (i = 1; i <= k; i++) {
      m = parts[i]
      if (state[m] == 1) {
        line = m
        for (j = depth; j >= 1 && stack[j] != m; j--) line = stack[j] " -> " line
        print "  " m " -> " line
      } else if (state[m] == 0) visit(m)
    }
    depth--; state[n] = 2
  }
  END { for (n in nodes) if (state[n] == 0) visit(n) }')"
if [ -n "$loops" ]; then
  echo "check-layers: folders that include each other in a loop:" >&2
  echo "$loops" >&2
  status=1
fi

[ "$status" = 0 ] && echo "check-layers: $(echo "$edges" | awk 'NF' | wc -l) include and $(echo "$links" | awk 'NF' | wc -l) link arrows between folders, none upward, no loop"
exit $status
