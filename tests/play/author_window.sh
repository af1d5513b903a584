#!/usr/bin/env bash
# The author window of morvi.exe as a teacher uses it. Started with a quiz
# source as its one argument (as Explorer starts it with the file dropped
# on its icon, with no console of its own), it checks the source, lists
# its warning with file, line and column, and makes texte.exe and the quiz
# page texte.html beside it, named after its folder, which its Play button
# opens (from a temporary folder: nothing is left beside the source). A
# folder of photos dropped on it becomes a quiz.toml (as "morvi new --from"
# writes it) and its program; the files that make no question are listed
# with why, every message can be copied whole, and a photo added later
# joins the quiz at "Vérifier à nouveau" (Alt+V). Rebuilding a quiz that
# is open changes none of its files. A source with an error dropped next
# is listed with the error, and nothing is made of it; Esc closes the
# window. The window speaks French, whatever the system, until its
# language button switches it to English: its texts and what it lists are
# then in English, said again from what it showed (a source changed since
# is not read again, no file is written again), and back in French at the
# next press; started with --lang en, it speaks English from the first.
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
texte="$work/texte"
mkdir -p "$texte" "$photos" "$work/faux"
printf 'title = "Texte"\n[[question]]\ntext = "Qui ?"\nanswer = "l\xe2\x80\x99eau"\n[[question]]\nanswer = "Paris"\n' \
  >"$texte/quiz.toml"
printf 'title = "Texte"\n[[question]]\nanswer = "Lyon"\n' >"$work/texte2.toml"
bon="$work/bon"
mkdir -p "$bon"
printf 'title = "Bon"\n[[question]]\ntext = "Qui ?"\nanswer = "l\xe2\x80\x99eau"\n' >"$bon/quiz.toml"
printf 'title = "Bon"\n[[question]]\nanswer = "Lyon"\n' >"$work/bon2.toml"
convert -size 300x200 -seed 1 plasma:fractal "$photos/tour_eiffel.jpg"
convert -size 200x300 -seed 2 plasma:fractal "$photos/forêt.jpg"
convert -size 200x200 -seed 3 plasma:fractal "$work/zèbre.jpg"
echo "not decoded" >"$photos/IMG_0001.HEIC"
echo "mes notes" >"$photos/notes.txt"
printf 'mode = "picture"\n[[question]]\nanswer = "Rond"\npicture = "absent.png"\n' >"$work/faux/quiz.toml"

"$root/cmake/wine-run" "$morvi" "$(win "$texte/quiz.toml")" </dev/null >"$work/morvi.log" 2>&1 &
morvi_pid=$!
if ! out=$("$root/cmake/wine-run" "$probe" 120 --layout "$(win "$photos")" --copy-messages \
  --copy "$(win "$work/zèbre.jpg")" "$(win "$photos/zèbre.jpg")" --key v \
  --run "$(win "$texte/texte.exe")" --copy "$(win "$texte/texte.html")" "$(win "$work/before.html")" \
  --copy "$(win "$work/texte2.toml")" "$(win "$texte/quiz.toml")" "$(win "$texte/quiz.toml")" \
  "$(win "$bon/quiz.toml")" --copy "$(win "$bon/bon.exe")" "$(win "$work/bon-before.exe")" \
  --copy "$(win "$bon/bon.html")" "$(win "$work/bon-before.html")" \
  --copy "$(win "$work/bon2.toml")" "$(win "$bon/quiz.toml")" --language --language \
  "$(win "$work/faux/quiz.toml")" --language --language </dev/null); then
  echo "$out"
  kill "$morvi_pid" 2>/dev/null || true
  cat "$work/morvi.log"
  exit 1
fi
out=$(tr -d '\r' <<<"$out")
echo "$out"
wait "$morvi_pid" || { echo "morvi.exe failed:"; cat "$work/morvi.log"; exit 1; }

expect() { grep -q -- "$1" <<<"$out" || { echo "not shown: $1"; exit 1; }; }
expect '^row: quiz.toml|4|1|Attention : question 1, answer : contient une apostrophe'
expect '^status: Quiz fabriqué : .*\\texte\\texte.exe, .*\\texte\\texte.html (1 avertissement ci-dessus)$'
expect '^played: '
# At its least size and wide: the intro wraps to the width (more lines when
# narrow), and no control runs into another or out of the window.
intro=($(sed -n 's/^layout: [0-9]* intro \([0-9]*\)$/\1/p' <<<"$out"))
[ "${#intro[@]}" = 2 ] && [ "${intro[0]}" -gt "${intro[1]}" ] || { echo "the intro does not wrap: ${intro[*]}"; exit 1; }
! grep -E '^(overlap|outside|cut): ' <<<"$out" || { echo "controls misplaced"; exit 1; }
expect '^row: quiz.toml|||Remarque : écrit par morvi'
expect "^status: Quiz fabriqué : .*\\\\Photos d'été Ελλάδα\\\\Photos d'été Ελλάδα.exe, .*\\\\Photos d'été Ελλάδα\\\\Photos d'été Ελλάδα.html"
# Each file that makes no question is listed with why; the HEIC photo with
# how to have JPEG photos.
expect '^row: IMG_0001.HEIC|||Attention : laissé de côté : .*HEIC.*JPEG'
expect '^row: notes.txt|||Attention : laissé de côté : '
# The title cannot be the folder's Greek name: the placeholders are said.
expect '^row: quiz.toml|||Attention : title : le nom du dossier .*U+0395'
expect '^row: quiz.toml|||Remarque : title = "Mon quiz", author = "Votre nom" : encore ceux de l.exemple'
grep -qxF 'picture = "forêt.jpg"' "$photos/quiz.toml"
grep -qxF 'answer = "forêt"' "$photos/quiz.toml"
# Copied and shown whole, however long: the HEIC message as the list holds it.
heic=$(sed -n 's/^row: IMG_0001.HEIC|||//p' <<<"$out" | head -n 1)
for shown in copied detail; do
  grep -qxF "$shown: IMG_0001.HEIC: $heic" <<<"$out" || { echo "not $shown whole: $heic"; exit 1; }
done
# A photo added, then Alt+V: the quiz morvi wrote takes it.
expect '^row: quiz.toml|||Remarque : nouveaux fichiers du dossier ajoutés au quiz, une question chacun : zèbre.jpg$'
grep -qxF 'picture = "zèbre.jpg"' "$photos/quiz.toml"
# The quiz open while it is made again: nothing is written, and the status says so.
expect '^running: Texte'
expect '^row: texte.exe|||Erreur : .*texte.exe: ne peut pas être écrit'
expect "^status: Le quiz n'est pas fabriqué (.*\\\\texte\\\\quiz.toml) : 1 erreur ;"
cmp "$texte/texte.html" "$work/before.html" || { echo "texte.html was written while texte.exe could not be"; exit 1; }
# Nothing else: no temporary file, nothing of the quiz played; texte.txt
# holds the answers of the quiz opened from the folder.
[ "$(ls -A "$texte")" = "$(printf 'quiz.toml\ntexte.exe\ntexte.html\ntexte.txt')" ] || { ls -A "$texte"; exit 1; }
# The language switched after a build: what was listed is said again in
# English, not checked again (its source changed since), and no file made
# is written again.
expect "^status: Quiz fabriqué : .*\\\\bon\\\\bon.exe, .*\\\\bon\\\\bon.html (1 avertissement ci-dessus)$"
expect '^row: quiz.toml|4|1|Warning: question 1: answer: holds a curly apostrophe'
expect "^status: Quiz made: .*\\\\bon\\\\bon.exe, .*\\\\bon\\\\bon.html (1 warning above)$"
for made in bon.exe bon.html; do
  cmp "$bon/$made" "$work/bon-before.${made#bon.}" || { echo "$made made again at the language switch"; exit 1; }
  # In Windows' steps of 100 ns, which the copy keeps.
  written=$(stat -c %.7Y "$bon/$made" | tr -d .) copied=$(stat -c %.7Y "$work/bon-before.${made#bon.}" | tr -d .)
  [ "$written" -le "$copied" ] || { echo "$made written again at the language switch"; exit 1; }
done
expect '^row: quiz.toml|4|1|Erreur : question 1, picture : .*absent.png ne peut pas être lu'
expect "^status: Le quiz n'est pas fabriqué (.*\\\\faux\\\\quiz.toml) : 1 erreur ;"
[ ! -e "$work/faux/faux.exe" ]
# The language button: everything in English, the faulty source's error
# listed again in English; pressed again, French once more.
expect '^title: morvi – make a quiz$'
expect '^labels: Choose a &file…|Choose a fol&der…|Check &again|&Play the quiz|&Open the folder|F&rançais$'
expect '^column: File|Line|Column|Message$'
expect '^row: quiz.toml|4|1|Error: question 1: picture: .*absent.png cannot be read'
expect "^status: The quiz is not made (.*\\\\faux\\\\quiz.toml): 1 error; mend"
expect '^title: morvi – fabriquer un quiz$'
expect '^column: Fichier|Ligne|Colonne|Message$'
last=$(grep '^status: ' <<<"$out" | tail -n 1)
grep -q "^status: Le quiz n'est pas fabriqué (.*faux.quiz.toml) : 1 erreur ;" <<<"$last" || { echo "not French again: $last"; exit 1; }
grep -q '^row: quiz.toml|4|1|Erreur : ' <<<"$(sed -n '/^title: morvi – fabriquer/,$p' <<<"$out")" || { echo "rows not French again"; exit 1; }
# At 150 % (144 dots per inch): a prefix of its own, which says so in its
# registry and shares the test prefix's drive C:, so no Wine is set up
# again and the test prefix stays at 96. The window grows with its font:
# no text cut, no control over another, the intro wrapped to the width.
dpi="$work/prefix-144"
mkdir -p "$dpi/dosdevices" "$work/dpi"
ln -s "$WINEPREFIX/drive_c" "$dpi/dosdevices/c:"
ln -s / "$dpi/dosdevices/z:"
cp "$WINEPREFIX/.update-timestamp" "$dpi/"
for reg in system.reg user.reg userdef.reg; do
  sed 's/^"LogPixels"=dword:00000060$/"LogPixels"=dword:00000090/' "$WINEPREFIX/$reg" >"$dpi/$reg"
done
grep -q '^"LogPixels"=dword:00000090$' "$dpi/user.reg" || { echo "no LogPixels to set in $WINEPREFIX"; exit 1; }
trap '{ WINEPREFIX="$dpi" wineserver -k || true; } 2>/dev/null; rm -rf "$work"' EXIT
printf 'title = "Texte"\n[[question]]\nanswer = "Paris"\n' >"$work/dpi/quiz.toml"
WINEPREFIX="$dpi" "$root/cmake/wine-run" "$morvi" --lang en "$(win "$work/dpi/quiz.toml")" </dev/null >"$work/morvi-144.log" 2>&1 &
morvi_pid=$!
if ! large=$(WINEPREFIX="$dpi" "$root/cmake/wine-run" "$probe" 120 --layout </dev/null); then
  echo "$large"
  kill "$morvi_pid" 2>/dev/null || true
  exit 1
fi
wait "$morvi_pid" || { echo "morvi.exe failed at 144 dpi:"; cat "$work/morvi-144.log"; exit 1; }
large=$(tr -d '\r' <<<"$large")
echo "$large" | grep -E '^(layout|overlap|outside|cut): '
# Started with --lang en: English from the first, laid out as well.
grep -q '^status: Quiz made: .*dpi.exe' <<<"$large" || { echo "--lang en not followed: $large"; exit 1; }
widths=($(sed -n 's/^layout: \([0-9]*\) intro [0-9]*$/\1/p' <<<"$out"))
widths144=($(sed -n 's/^layout: \([0-9]*\) intro [0-9]*$/\1/p' <<<"$large"))
intro144=($(sed -n 's/^layout: [0-9]* intro \([0-9]*\)$/\1/p' <<<"$large"))
[ "${#intro144[@]}" = 2 ] && [ "${intro144[0]}" -gt "${intro144[1]}" ] || { echo "at 144 dpi the intro does not wrap"; exit 1; }
[ "${widths144[0]}" -gt "${widths[0]}" ] || { echo "at 144 dpi the least width stays ${widths144[0]}"; exit 1; }
! grep -E '^(overlap|outside|cut): ' <<<"$large" || { echo "controls misplaced at 144 dpi"; exit 1; }

# morvi.exe carries its own icon: the icon file's largest image, stored as
# it is among the program's resources.
python3 - "$morvi" "$root/tools/morvi/gui/morvi.ico" <<'PY' || { echo "morvi.exe lacks its icon"; exit 1; }
import struct, sys
exe, ico = (open(name, "rb").read() for name in sys.argv[1:])
count = struct.unpack_from("<H", ico, 4)[0]
size, offset = max(struct.unpack_from("<II", ico, 6 + 16 * i + 8) for i in range(count))
sys.exit(ico[offset:offset + size] not in exe)
PY
echo "the author window checked, listed and made what was given and dropped"
