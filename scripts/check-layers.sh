#!/usr/bin/env bash
# Lists the includes from folder to folder (data/recordset -> data/firebird, ...) and fails when
# an arrow points up the layers or when folders include each other in a loop.
#
# Layers, top down: monitor -> issuing -> records -> data -> platform; sat -> platform. The
# program's layers above data may also use sat. tools/, tests/, bench/ and fuzz/ may include
# anything, but nothing of the program includes them.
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

status=0
if [ "$list" = 1 ]; then
  echo "$edges" | awk 'NF { printf "%-28s -> %-28s %d\n", $1, $2, $3 }'
fi

# Upward arrows, judged by the top folders.
upward="$(echo "$edges" | awk '
  BEGIN {
    # what each top folder of the program may include besides itself
    allow["platform"] = ""
    allow["sat"] = " platform "
    allow["data"] = " platform "
    allow["records"] = " data platform sat "
    allow["issuing"] = " records data platform sat "
    allow["monitor"] = " issuing records data platform sat "
  }
  NF {
    split($1, a, "/"); split($2, b, "/")
    if (a[1] == b[1] || !(a[1] in allow)) next
    if (index(allow[a[1]], " " b[1] " ") == 0) print "  " $1 " -> " $2 " (" $3 " includes)"
  }')"
if [ -n "$upward" ]; then
  echo "check-layers: arrows that point up or sideways:" >&2
  echo "$upward" >&2
  status=1
fi

# Loops: a folder that reaches itself again through the arrows.
loops="$(echo "$edges" | awk '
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

[ "$status" = 0 ] && echo "check-layers: $(echo "$edges" | awk 'NF' | wc -l) folder arrows, none upward, no loop"
exit $status
