#!/usr/bin/env bash
# Fails when clang-format, with the checked-in .clang-format, would change any tracked C++ file.
#   scripts/check-format.sh          check, list the files that are not formatted
#   scripts/check-format.sh --fix    format them in place
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
format="${CLANG_FORMAT:-clang-format}"
command -v "$format" >/dev/null || { echo "check-format: $format not found" >&2; exit 2; }
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
else
  mapfile -d '' files < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0)
fi
if [ "${1:-}" = "--fix" ]; then
  "$format" -i "${files[@]}"
  exit 0
fi
# One run over every file; clang-format names each file it would change in its warnings.
report="$("$format" --dry-run --Werror "${files[@]}" 2>&1)" || true
mapfile -t bad < <(printf '%s\n' "$report" | sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u)
if [ ${#bad[@]} -ne 0 ] || printf '%s\n' "$report" | grep -q '^error'; then
  echo "check-format: ${#bad[@]} file(s) not formatted (fix: bash scripts/check-format.sh --fix):" >&2
  [ ${#bad[@]} -ne 0 ] && printf '  %s\n' "${bad[@]}" >&2
  printf '%s\n' "$report" | grep '^error' >&2 || true
  exit 1
fi
echo "check-format: ${#files[@]} files formatted"
