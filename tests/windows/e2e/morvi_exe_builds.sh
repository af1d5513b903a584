#!/usr/bin/env bash
# morvi.exe on Windows: builds a quiz from its source, extracts it, builds
# the extracted source again (the same bytes), and the made executable
# opens, is played and closes like the sample. A morvi.exe carries the
# player of its own architecture, ARCH (i686 or x86_64), and the quiz page
# template: the page it makes is the one the native morvi makes, as is the
# studio it writes.
#   morvi_exe_builds.sh MORVI_EXE DRIVER QUIZ.toml ARTEFACTS EXPECTED_SAVED ARCH NATIVE_MORVI
set -euo pipefail
morvi=$1 driver=$2 source=$3 artefacts=$4 expected=$5 arch=$6 native=$7
root=$(cd "$(dirname "$0")/../../.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$root/build/wine-prefix}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
win() { winepath -w "$1" 2>/dev/null; }
run() { "$root/cmake/wine-run" "$morvi" "$@" </dev/null; }

run build "$(win "$source")" -o "$(win "$work/made.exe")" --arch "$arch"
run extract "$(win "$work/made.exe")" -o "$(win "$work/extracted")"
run build "$(win "$work/extracted/quiz.toml")" -o "$(win "$work/again.exe")" --arch "$arch"
cmp "$work/made.exe" "$work/again.exe"
echo "extracted and built again: the same bytes"
run build "$(win "$source")" -o "$(win "$work/made.html")"
"$native" build "$source" -o "$work/native.html"
cmp "$work/made.html" "$work/native.html"
echo "the quiz page: the same bytes as the native morvi's"
run studio -o "$(win "$work/studio.html")"
"$native" studio -o "$work/native-studio.html"
cmp "$work/studio.html" "$work/native-studio.html"
echo "the studio: the same bytes as the native morvi's"
if run build "$(win "$work/none.toml")" -o "$(win "$work/none.exe")"; then
  echo "a missing source must fail"; exit 1
fi
[ ! -e "$work/none.exe" ]
bash "$root/tests/windows/e2e/run_player.sh" "$driver" "$work/made.exe" "$artefacts" "$expected"
