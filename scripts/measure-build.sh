#!/usr/bin/env bash
# Measures "morvi build" natively: the text sample, and a 96-question
# picture quiz made from camera-size photos (3000 x 2000 JPEGs drawn by
# ImageMagick, kept in build/measure/photos). Prints the median of RUNS
# whole runs of each, the size of what they make, and that of the 32-bit
# player alone (its template less the resources section). Leaves the photo
# quiz at build/measure/photos-96.exe, which scripts/measure.sh starts.
#   bash scripts/measure-build.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
runs=${1:-5}
morvi=$root/build/native/tools/morvi
out=$root/build/measure
. scripts/measure-common.sh
morvi_camera_photos "$out/photos"
# 96 questions with two answers each (the heaviest quiz there is), a photo
# each and a reveal photo every other question.
{
  printf 'title = "96 photos"\nmode = "picture"\nanswers_per_question = 2\nquestion_type = 1\n'
  for q in $(seq 1 96); do
    printf '[[question]]\nanswer = "ville %d"\nsecond_answer = "pays %d"\npicture = "photos/photo%d.jpg"\n' "$q" "$q" $((q % 4))
    [ $((q % 2)) -eq 0 ] && printf 'reveal_picture = "photos/photo%d.jpg"\n' $(((q + 1) % 4))
  done
} >"$out/photos-96.toml"

echo "morvi build, median of $runs whole runs:"
ms=$(morvi_median_ms "$runs" "$morvi" build quizzes/sample.toml -o "$out/sample.exe")
echo "  text sample (12 questions):        $ms ms, $(stat -c %s "$out/sample.exe") bytes"
ms=$(morvi_median_ms "$runs" "$morvi" build "$out/photos-96.toml" -o "$out/photos-96.exe")
echo "  96 questions, 144 photos 3000x2000: $ms ms, $(stat -c %s "$out/photos-96.exe") bytes"
template=$root/build/native/templates/i686/morvi-template.exe
python3 - "$template" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
pe = struct.unpack_from("<I", data, 0x3C)[0]
sections, optional = struct.unpack_from("<H", data, pe + 6)[0], struct.unpack_from("<H", data, pe + 20)[0]
resources = 0
for i in range(sections):
    name, raw = struct.unpack_from("<8s8xI", data, pe + 24 + optional + 40 * i)
    if name.rstrip(b"\0") == b".rsrc":
        resources = raw
print(f"  32-bit player without its resources: {len(data) - resources} bytes ({len(data)} with them)")
PY
