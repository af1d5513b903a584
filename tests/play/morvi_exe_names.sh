#!/usr/bin/env bash
# morvi.exe with names in any script Windows allows: folders and files in
# French, Greek and Japanese, named on the command line, in quiz.toml and in
# a spreadsheet, a GIFT file among them, are read and written; the answers
# new makes of them are UTF-8; messages show them as they are, on a console
# too. "cannot be written" says when the quiz being replaced is still
# running.
#   morvi_exe_names.sh MORVI_EXE ARCH
set -euo pipefail
morvi=$(realpath "$1") arch=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$root/build/wine-prefix}
# Wine reads Unix names and arguments as UTF-8; the programs it runs see a
# Windows-1252 system, where Greek and Japanese have no "ANSI" form.
export LC_ALL=C.UTF-8
work=$(mktemp -d)
quiz_pid=""
stop_quiz() { [ -z "$quiz_pid" ] || { kill -9 "$quiz_pid" && wait "$quiz_pid"; } 2>/dev/null || true; quiz_pid=""; }
trap 'stop_quiz; rm -rf "$work"' EXIT
win() { winepath -w "$1" 2>/dev/null; }
# The messages in English whatever the language of the machine.
run() { "$root/cmake/wine-run" "$morvi" --lang en "$@" </dev/null; }
fail() { echo "FAIL: $*"; exit 1; }
pictures=$root/tests/fixtures/page

photos="$work/Photos d'été"
mkdir -p "$photos" "$work/Ελληνικά"
cp "$pictures/a-260x195.jpg" "$photos/tour_eiffel_été.jpg"
cp "$pictures/c-260x100.png" "$photos/Ακρόπολη.png"
cp "$pictures/b-200x260.gif" "$photos/富士山.gif"

# new: in a folder of an accented name, one question per picture, the
# answers and file names as they are.
run new "$(win "$work/été")" --from "$(win "$photos")"
source="$work/été/quiz.toml"
for line in 'answer = "tour eiffel été"' 'answer = "Ακρόπολη"' 'answer = "富士山"' \
  "picture = \"../Photos d'été/tour_eiffel_été.jpg\"" "picture = \"../Photos d'été/富士山.gif\""; do
  grep -qxF "$line" "$source" || fail "new wrote no line $line"
done

# Answers Windows-1252 can hold; then every picture is read, and the quiz
# is built, extracted and shown from folders of such names.
sed -i 's/^answer = "Ακρόπολη"$/answer = "Acropole"/; s/^answer = "富士山"$/answer = "Mont Fuji"/' "$source"
run check "$(win "$source")" >/dev/null || fail "check of the source refused it"
exe="$work/Ελληνικά/quiz été.exe"
run build "$(win "$source")" -o "$(win "$exe")" --arch "$arch"
[ -s "$exe" ] || fail "build wrote no $exe"
run extract "$(win "$exe")" -o "$(win "$work/抽出")"
[ -s "$work/抽出/quiz.toml" ] && [ -s "$work/抽出/q03-picture.png" ] || fail "extract wrote nothing"
run show "$(win "$exe")" | grep -qF '"answer": "TOUR EIFFEL ÉTÉ"' || fail "show lost the accents"

# A spreadsheet naming the pictures by those names.
printf "question;answer;picture\r\nQuoi ?;Acropole;Photos d'été/Ακρόπολη.png\r\nEt ?;Mont Fuji;Photos d'été/富士山.gif\r\n" \
  >"$work/feuille.csv"
printf 'mode = "picture"\nquestions = "feuille.csv"\n' >"$work/feuille.toml"
run build "$(win "$work/feuille.toml")" -o "$(win "$work/feuille.exe")" --arch "$arch"
[ -s "$work/feuille.exe" ] || fail "the spreadsheet's pictures were not read"

# A GIFT file in a folder of a Greek name: named in a source, made into a
# source by new, and a quiz written back as GIFT into a Japanese folder.
printf 'Qui a écrit Les Misérables ?{=Victor Hugo}\n\nCapitale de la Grèce ?{=Athènes =Athenes}\n' \
  >"$work/Ελληνικά/banque été.gift"
printf 'questions = "Ελληνικά/banque été.gift"\n' >"$work/banque.toml"
run build "$(win "$work/banque.toml")" -o "$(win "$work/banque.exe")" --arch "$arch"
[ -s "$work/banque.exe" ] || fail "the GIFT file was not read"
run new "$(win "$work/Ελληνικά/Nouveau été")" --from "$(win "$work/Ελληνικά/banque été.gift")"
grep -qxF 'answer = "Victor Hugo"' "$work/Ελληνικά/Nouveau été/quiz.toml" || fail "new --from wrote no answer"
run export "$(win "$work/banque.toml")" -o "$(win "$work/抽出/書き出し.gift")"
gift="$work/抽出/書き出し.gift"
grep -qF 'Misérables' "$gift" && grep -qF '=Victor Hugo' "$gift" || fail "export wrote no GIFT"

# Messages name the files as they are: through a pipe in UTF-8, and on a
# console (a terminal, which Wine's console writes in UTF-8) as well.
out=$(run check "$(win "$work/Ωμέγα été.toml")" | tr -d '\r' || true)
grep -qF "Ωμέγα été.toml: error: cannot be read: there is no such file" <<<"$out" || fail "piped: $out"
out=$(cd "$work" && script -qec "wine $(printf '%q' "$morvi") --lang en check 'Ωμέγα été.toml'" /dev/null </dev/null || true)
grep -qF "Ωμέγα été.toml: error: cannot be read" <<<"$out" || fail "on the console: $out"

# The quiz being replaced is running: "cannot be written" says so.
wine "$exe" >/dev/null 2>&1 </dev/null &
quiz_pid=$!
said=""
for _ in $(seq 1 30); do
  sleep 1
  said=$(run build "$(win "$source")" -o "$(win "$exe")" --arch "$arch" 2>&1 || true)
  grep -qF "another program has it open (is the quiz still running?" <<<"$said" && break
done
stop_quiz
grep -qF "quiz été.exe: cannot be written: another program has it open" <<<"$said" || fail "running: $said"
echo "morvi.exe: names in French, Greek and Japanese read, written and shown"
