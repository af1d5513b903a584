#!/usr/bin/env bash
# morvi.exe under Wine fits pictures to the very bytes the native morvi
# does: the same picture quiz, built by both from the same files, as an
# executable and as a page, compared byte for byte. The pictures cover what
# fitting goes through: JPEG photos large enough to be decoded at 1/8, 1/4
# and 1/2 of their size, one turned by its EXIF orientation, a progressive
# JPEG (the general decoder), a PNG with transparent parts (laid on the
# page's colour), a GIF, a BMP, and pictures smaller than their box (kept,
# or enlarged by the page).
#   morvi_exe_same_pictures.sh MORVI_EXE NATIVE_MORVI FIXTURES
set -euo pipefail
morvi=$1 native=$2 fixtures=$(cd "$3" && pwd)
root=$(cd "$(dirname "$0")/../../.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$root/build/wine-prefix}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
win() { winepath -w "$1" 2>/dev/null; }
run() { "$root/cmake/wine-run" "$morvi" "$@" </dev/null; }

cd "$work"
# Photo-like pictures: smooth colour with fine detail, as a camera gives.
convert -size 2400x1800 -seed 1 plasma:fractal -blur 0x1 -quality 90 eighth.jpg
convert -size 1200x900 -seed 2 plasma:fractal -blur 0x1 -quality 85 quarter.jpg
convert -size 600x450 -seed 3 plasma:fractal -sampling-factor 1x1 -quality 95 half.jpg
convert -size 1000x700 -seed 4 plasma:fractal -interlace JPEG -quality 90 progressive.jpg
convert -size 700x500 -seed 5 plasma:fractal -colorspace Gray -quality 90 grey.jpg
convert -size 400x300 -seed 6 plasma:fractal -alpha set -channel A -fx 'i/w' +channel transparent.png
convert -size 300x200 -seed 7 plasma:fractal -colors 64 drawing.gif
convert -size 520x390 -seed 8 plasma:fractal BMP3:picture.bmp
cp "$fixtures/images/photo-260x173.jpg" "$fixtures/page/d-130x65.jpg" .
# The 1/8 photo again as a phone turned a quarter writes it: an EXIF
# segment (orientation 6) right after the start of the image.
python3 - <<'PY'
import struct
jpeg = open("eighth.jpg", "rb").read()
tiff = b"MM" + struct.pack(">HI", 42, 8) + struct.pack(">HHHIHHI", 1, 0x0112, 3, 1, 6, 0, 0)
body = b"Exif\0\0" + tiff
open("turned.jpg", "wb").write(jpeg[:2] + b"\xff\xe1" + struct.pack(">H", len(body) + 2) + body + jpeg[2:])
PY
{
  printf 'title = "Les mêmes octets"\nmode = "picture"\npage_colour = [51, 102, 153]\n'
  question() { printf '[[question]]\nanswer = "%s"\npicture = "%s"\n' "$1" "$2"; }
  question huitieme eighth.jpg
  printf 'reveal_picture = "quarter.jpg"\n'
  question quart quarter.jpg
  question moitie half.jpg
  printf 'reveal_picture = "transparent.png"\n'
  question progressif progressive.jpg
  question gris grey.jpg
  question tourne turned.jpg
  question transparent transparent.png
  question dessin drawing.gif
  question bitmap picture.bmp
  question photo photo-260x173.jpg
  question petite d-130x65.jpg
} >quiz.toml

status=0
for output in quiz.exe quiz.html; do
  "$native" build quiz.toml -o "native-$output"
  run build "$(win "$work/quiz.toml")" -o "$(win "$work/windows-$output")"
  if cmp "native-$output" "windows-$output"; then
    echo "$output: the same bytes from morvi and morvi.exe"
  else
    echo "$output: morvi and morvi.exe differ"
    status=1
  fi
done
# Where they differ, which pictures do.
if [ "$status" -ne 0 ]; then
  "$native" extract native-quiz.exe -o native-extracted >/dev/null
  "$native" extract windows-quiz.exe -o windows-extracted >/dev/null
  diff -rq native-extracted windows-extracted || true
fi
exit "$status"
