#!/usr/bin/env bash
# A program made in the studio, played on Windows: morvi.exe writes the
# studio page, headless chromium opens it, is given the picture sample's
# folder with the folder chooser and saves the program it offers for ARCH;
# that program is then played with keys and mouse like the one morvi builds.
#   studio_made_played.sh MORVI_EXE DRIVER QUIZZES ARTEFACTS FIXTURES ARCH
set -euo pipefail
morvi=$1 driver=$2 quizzes=$3 artefacts=$4 fixtures=$5 arch=$6
root=$(cd "$(dirname "$0")/../../.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$root/build/wine-prefix}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
win() { winepath -w "$1" 2>/dev/null; }

"$root/cmake/wine-run" "$morvi" studio -o "$(win "$work/studio.html")" </dev/null
# The folder as a teacher has it: the source and its pictures, the program
# named after the folder.
mkdir -p "$work/formes"
cp "$quizzes/formes.toml" "$work/formes/quiz.toml"
cp -r "$quizzes/formes" "$work/formes/formes"
node "$root/tests/web/studio_make.mjs" --studio "$work/studio.html" --folder "$work/formes" \
  --out "$work/saved" --arch "$arch"
# The program is of the architecture asked for (the PE header's machine).
python3 - "$work/saved/formes.exe" "$arch" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
machine = struct.unpack_from("<H", data, struct.unpack_from("<I", data, 0x3C)[0] + 4)[0]
wanted = {"i686": 0x14C, "x86_64": 0x8664}[sys.argv[2]]
sys.exit(0 if machine == wanted else f"the studio's program is for machine {machine:#x}, not {sys.argv[2]}")
PY
bash "$root/tests/windows/e2e/run_player.sh" "$driver" "$work/saved/formes.exe" "$artefacts" \
  "$fixtures/formes-played-saved.txt" "$fixtures/formes-play.txt" "$fixtures/formes-played-verdicts.txt"
