#!/usr/bin/env bash
# Measures the studio (build/native/morvi-studio.html in headless chromium)
# against "morvi build" natively, on a quiz of 96 distinct 12 MP photos
# (the photos measure-build.sh --versus-djpeg draws, kept in
# build/measure/camera96): RUNS turns of each, taken in turn, the studio
# timed from the moment the folder is given to the moment its program's
# download link is offered, and that program checked byte for byte against
# morvi build's. Prints the medians, the ratio studio / morvi build, and the
# peak memory (VmHWM) of the renderer that held the studio and its worker.
#   bash scripts/measure-studio.sh [RUNS]
# With --steps, also prints where each studio run's time went: the page
# reading the folder, then each morvi command its worker runs.
#   bash scripts/measure-studio.sh --steps [RUNS]
# MORVI and MORVI_STUDIO name another build's morvi and studio page.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
steps=()
if [ "${1:-}" = --steps ]; then
  steps=(--steps)
  shift
fi
runs=${1:-5}
morvi=${MORVI:-$root/build/native/tools/morvi}
studio=${MORVI_STUDIO:-$root/build/native/morvi-studio.html}
out=$root/build/measure
. scripts/measure-common.sh

for needed in "$morvi" "$studio"; do
  [ -f "$needed" ] || { echo "$needed is missing: build the native preset first" >&2; exit 1; }
done
[ -d tests/web/node_modules ] || { echo "tests/web/node_modules is missing: run npm ci in tests/web" >&2; exit 1; }
command -v cjpeg >/dev/null || { echo "cjpeg is missing: install libjpeg-turbo-progs (scripts/install-deps.sh)" >&2; exit 1; }

morvi_distinct_photos "$out/camera96" 96
# The studio is given a folder holding the quiz and its photos alone (the
# drawings the photos are made from stay out of it): links, not copies.
folder=$out/studio96
mkdir -p "$folder"
for photo in "$out"/camera96/photo*.jpg; do ln -f "$photo" "$folder/"; done
{
  printf 'title = "96 photos"\nmode = "picture"\n'
  for q in $(seq 1 96); do
    printf '[[question]]\nanswer = "photo %d"\npicture = "photo%02d.jpg"\n' "$q" "$q"
  done
} >"$folder/quiz.toml"

echo "load before: $(uptime)"
node tests/web/measure_studio.mjs --morvi "$morvi" --studio "$studio" --folder "$folder" \
  --out "$out/studio-downloads" --runs "$runs" "${steps[@]}"
echo "load after: $(uptime)"
