#!/usr/bin/env bash
# The author window of morvi.exe as a teacher uses it. Started with a quiz
# source as its one argument (as Explorer starts it with the file dropped
# on its icon, with no console of its own), it checks the source, lists
# its warning with file, line and column, and makes quiz.exe and the quiz
# page quiz.html beside it,
# which its Play button opens (from a temporary folder: nothing is left
# beside the source). A
# folder of photos dropped on the window becomes a quiz.toml (as "morvi
# new --from" writes it) and its quiz.exe; a source with an error dropped
# next is listed with the error, and nothing is made of it.
#   author_window.sh MORVI_EXE PROBE
set -euo pipefail
morvi=$1 probe=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$root/build/wine-prefix}
# Wine reads Unix names and arguments as UTF-8: the folders are named in
# French and in Greek, as a teacher may name them.
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
win() { winepath -w "$1" 2>/dev/null; }

photos="$work/Photos d'été Ελλάδα"
mkdir -p "$work/texte" "$photos" "$work/faux"
printf 'title = "Texte"\n[[question]]\ntext = "Qui ?"\nanswer = "l\xe2\x80\x99eau"\n[[question]]\nanswer = "Paris"\n' \
  >"$work/texte/quiz.toml"
convert -size 300x200 -seed 1 plasma:fractal "$photos/tour_eiffel.jpg"
convert -size 200x300 -seed 2 plasma:fractal "$photos/forêt.jpg"
printf 'mode = "picture"\n[[question]]\nanswer = "Rond"\npicture = "absent.png"\n' >"$work/faux/quiz.toml"

"$root/cmake/wine-run" "$morvi" "$(win "$work/texte/quiz.toml")" </dev/null >"$work/morvi.log" 2>&1 &
morvi_pid=$!
if ! out=$("$root/cmake/wine-run" "$probe" 120 "$(win "$photos")" "$(win "$work/faux/quiz.toml")" </dev/null); then
  echo "$out"
  kill "$morvi_pid" 2>/dev/null || true
  cat "$work/morvi.log"
  exit 1
fi
out=$(tr -d '\r' <<<"$out")
echo "$out"
wait "$morvi_pid" || { echo "morvi.exe failed:"; cat "$work/morvi.log"; exit 1; }

expect() { grep -q -- "$1" <<<"$out" || { echo "not shown: $1"; exit 1; }; }
expect '^row: quiz.toml|4|1|Attention : question 1: answer: holds a curly apostrophe'
expect '^status: Quiz fabriqué : .*\\texte\\quiz.exe, .*\\texte\\quiz.html (1 avertissement ci-dessus)$'
[ -s "$work/texte/quiz.exe" ]
expect '^played: '
[ "$(ls -A "$work/texte")" = "$(printf 'quiz.exe\nquiz.html\nquiz.toml')" ] || { ls -A "$work/texte"; exit 1; }
expect '^row: quiz.toml|||Remarque : écrit par morvi'
expect "^status: Quiz fabriqué : .*\\\\Photos d'été Ελλάδα\\\\quiz.exe, .*\\\\Photos d'été Ελλάδα\\\\quiz.html$"
grep -qxF 'picture = "forêt.jpg"' "$photos/quiz.toml"
grep -qxF 'answer = "forêt"' "$photos/quiz.toml"
[ -s "$photos/quiz.exe" ] && [ -s "$photos/quiz.html" ]
expect '^row: quiz.toml|4|1|Erreur : question 1: picture: .*absent.png cannot be read'
expect "^status: Le quiz n'est pas fabriqué (.*\\\\faux\\\\quiz.toml) : 1 erreur ;"
[ ! -e "$work/faux/quiz.exe" ]
echo "the author window checked, listed and made what was given and dropped"
