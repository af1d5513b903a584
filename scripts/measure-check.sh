#!/usr/bin/env bash
# Measures "morvi check" natively on a 96-question picture quiz with 96
# picture files (camera-size 3000 x 2000 JPEGs: four drawn by ImageMagick,
# as scripts/measure-build.sh uses them, each copied to 24 files, so 96
# files are opened and read). Prints the median of RUNS whole runs.
#   bash scripts/measure-check.sh [RUNS]
# MORVI names another build of morvi to measure.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
runs=${1:-5}
morvi=${MORVI:-$root/build/native/tools/morvi}
out=$root/build/measure
. scripts/measure-common.sh
morvi_camera_photos "$out/photos"
mkdir -p "$out/check-96"
{
  printf 'title = "96 photos"\nmode = "picture"\nanswers_per_question = 2\n'
  for q in $(seq 1 96); do
    cp "$out/photos/photo$((q % 4)).jpg" "$out/check-96/photo$q.jpg"
    printf '[[question]]\ntext = "Question %d"\nanswer = "Ville %d"\nsecond_answer = "Pays %d"\n' "$q" "$q" "$q"
    printf 'picture = "photo%d.jpg"\n' "$q"
  done
} >"$out/check-96/quiz.toml"

ms=$(morvi_median_ms "$runs" "$morvi" check "$out/check-96/quiz.toml")
echo "morvi check, 96 questions, 96 photos 3000x2000: $ms ms (median of $runs runs)"
