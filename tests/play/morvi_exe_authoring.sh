#!/usr/bin/env bash
# morvi.exe on Windows, as an author uses it: help, new, check (of a
# spreadsheet saved by French Excel, Windows-1252 with semicolons) and
# build of what new wrote; a wrong command gets status 2.
#   morvi_exe_authoring.sh MORVI_EXE ARCH
set -euo pipefail
morvi=$1 arch=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$root/build/wine-prefix}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
win() { winepath -w "$1" 2>/dev/null; }
# The messages in English whatever the language of the machine.
run() { "$root/cmake/wine-run" "$morvi" --lang en "$@" </dev/null; }

run --help | grep -q "example: morvi new"
status=0
run frobnicate >/dev/null 2>&1 || status=$?
[ "$status" = 2 ] || { echo "a wrong command gave status $status"; exit 1; }

run new "$(win "$work/neuf")" --mode picture
run check "$(win "$work/neuf/quiz.toml")"
run build "$(win "$work/neuf/quiz.toml")" -o "$(win "$work/neuf.exe")" --arch "$arch"
[ -s "$work/neuf.exe" ]

# Written by hand as French Excel saves "CSV (séparateur : point-virgule)".
printf 'question;answer\r\nQui ?;Archim\xe8de\r\nQuoi ?;l\x92eau\r\n' >"$work/q.csv"
printf 'title = "Tableur"\nquestions = "q.csv"\n' >"$work/sheet.toml"
out=$(run check "$(win "$work/sheet.toml")" | tr -d '\r')
echo "$out"
grep -q 'q.csv:3:2: warning: question 2: answer: holds a curly apostrophe' <<<"$out"
[ "$(grep -c . <<<"$out")" = 1 ]
echo "morvi.exe: help, new, check and build as an author uses them"
