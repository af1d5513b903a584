#!/usr/bin/env bash
# Fails when a C++ file of the tree does not follow .clang-format, naming
# the first lines that differ, or when a file holds the marks of a merge
# left unresolved. Run by the native tests.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
log=$(mktemp)
while IFS= read -r file; do
  if ! clang-format --dry-run -Werror "$file" 2>"$log"; then
    head -n 6 "$log"
    status=1
  fi
done < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tools/*.cpp' 'tools/*.h' 'tests/*.cpp' 'tests/*.h' \
           'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h' 2>/dev/null || find src tools tests bench fuzz -name '*.cpp' -o -name '*.h')
rm -f "$log"
if git grep -n -E '^(<<<<<<<|>>>>>>>) ' -- . 2>/dev/null; then
  echo "unresolved merge marks"
  status=1
fi
[ "$status" -eq 0 ] && echo "every C++ file follows .clang-format; no merge marks"
exit "$status"
