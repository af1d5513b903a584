#!/usr/bin/env bash
# Measures "morvi build" natively: the text sample, a 96-question picture
# quiz made from camera-size photos (3000 x 2000 JPEGs drawn by
# ImageMagick, kept in build/measure/photos), and a 40-question quiz of
# phone photos (4000 x 3000, some turned by their EXIF orientation, kept in
# build/measure/phone), which is also built by morvi.exe under Wine when
# the Windows build and Wine are there. Prints the median of RUNS whole
# runs of each, the size of what they make, and that of the 32-bit player
# alone (its template less the resources section). Leaves the photo quiz
# at build/measure/photos-96.exe, which scripts/measure.sh starts.
#   bash scripts/measure-build.sh [RUNS]
# MORVI and MORVI_EXE name other builds of morvi and morvi.exe to measure.
#
# With --versus-djpeg, measures instead how fast morvi fits camera photos:
# "morvi build" of a quiz of 96 distinct 12 MP photos (4000 x 3000 JPEGs,
# kept in build/measure/camera96) against libjpeg-turbo's djpeg merely
# decoding the same photos at 1/8 of their size one after the other, runs
# of each taken in turn, and prints the ratio of their medians (below 1:
# morvi is faster), of wall time and of processor time. MORVI_BEFORE names another morvi (an older tree's) to
# time in the same turns, and prints its ratio to MORVI's.
#   bash scripts/measure-build.sh --versus-djpeg [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
versus_djpeg=0
if [ "${1:-}" = --versus-djpeg ]; then
  versus_djpeg=1
  shift
fi
runs=${1:-5}
morvi=${MORVI:-$root/build/native/tools/morvi}
morvi_exe=${MORVI_EXE:-$root/build/win32/tools/morvi.exe}
out=$root/build/measure
. scripts/measure-common.sh

if [ "$versus_djpeg" = 1 ]; then
  command -v djpeg >/dev/null || { echo "djpeg is missing: install libjpeg-turbo-progs (scripts/install-deps.sh)" >&2; exit 1; }
  photos=$out/camera96
  morvi_distinct_photos "$photos" 96
  {
    printf 'title = "96 photos"\nmode = "picture"\n'
    for q in $(seq 1 96); do
      printf '[[question]]\nanswer = "photo %d"\npicture = "photo%02d.jpg"\n' "$q" "$q"
    done
  } >"$photos/quiz.toml"
  djpeg_all() {
    local photo
    for photo in "$photos"/photo*.jpg; do djpeg -scale 1/8 -outfile /dev/null "$photo"; done
  }
  # The wall time and the processor time (user and system, the children's
  # included) of one run, in milliseconds. On a loaded machine the wall
  # time grows with the others' work; the processor time hardly does, but
  # counts every thread's work.
  times_of() {
    local TIMEFORMAT='%R %U %S' line wall user system
    line=$({ time "$@" >/dev/null 2>&1; } 2>&1 | tail -n 1)
    read -r wall user system <<<"$line"
    awk -v w="$wall" -v u="$user" -v s="$system" 'BEGIN { printf "%d %d\n", w * 1000, (u + s) * 1000 }'
  }
  median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }
  # One untimed run of each, so every photo is read from the page cache.
  djpeg_all
  "$morvi" build "$photos/quiz.toml" -o "$out/camera-96.exe" >/dev/null
  names=(build decode)
  [ -n "${MORVI_BEFORE:-}" ] && names+=(before)
  declare -A walls cpus
  for _ in $(seq 1 "$runs"); do
    for name in "${names[@]}"; do
      case $name in
        build) read -r wall cpu < <(times_of "$morvi" build "$photos/quiz.toml" -o "$out/camera-96.exe") ;;
        decode) read -r wall cpu < <(times_of djpeg_all) ;;
        before) read -r wall cpu < <(times_of "$MORVI_BEFORE" build "$photos/quiz.toml" -o "$out/camera-96-before.exe") ;;
      esac
      walls[$name]+="$wall " cpus[$name]+="$cpu "
    done
  done
  declare -A wall_of cpu_of
  for name in "${names[@]}"; do
    # shellcheck disable=SC2086  # the runs' times, one word each
    wall_of[$name]=$(median ${walls[$name]}) cpu_of[$name]=$(median ${cpus[$name]})
  done
  echo "96 distinct 12 MP photos, median of $runs runs of each, taken in turn (wall time, processor time):"
  echo "  morvi build:                         ${wall_of[build]} ms, ${cpu_of[build]} ms ($(stat -c %s "$out/camera-96.exe") bytes)"
  echo "  djpeg -scale 1/8, one after another: ${wall_of[decode]} ms, ${cpu_of[decode]} ms"
  awk -v a="${wall_of[build]}" -v b="${wall_of[decode]}" -v c="${cpu_of[build]}" -v d="${cpu_of[decode]}" \
    'BEGIN { printf "  ratio morvi build / djpeg:           %.2f (processor time %.2f)\n", a / b, c / d }'
  if [ -n "${MORVI_BEFORE:-}" ]; then
    echo "  MORVI_BEFORE's morvi build:          ${wall_of[before]} ms, ${cpu_of[before]} ms"
    awk -v a="${wall_of[build]}" -v b="${wall_of[before]}" -v c="${cpu_of[build]}" -v d="${cpu_of[before]}" \
      'BEGIN { printf "  ratio morvi build / before:          %.2f (processor time %.2f)\n", a / b, c / d }'
  fi
  exit 0
fi
morvi_camera_photos "$out/photos"
morvi_phone_photos "$out/phone" 40
# 96 questions with two answers each (the heaviest quiz there is), a photo
# each and a reveal photo every other question.
{
  printf 'title = "96 photos"\nmode = "picture"\nanswers_per_question = 2\nquestion_type = 1\n'
  for q in $(seq 1 96); do
    printf '[[question]]\nanswer = "ville %d"\nsecond_answer = "pays %d"\npicture = "photos/photo%d.jpg"\n' "$q" "$q" $((q % 4))
    [ $((q % 2)) -eq 0 ] && printf 'reveal_picture = "photos/photo%d.jpg"\n' $(((q + 1) % 4))
  done
} >"$out/photos-96.toml"
{
  printf 'title = "40 photos de t\xc3\xa9l\xc3\xa9phone"\nmode = "picture"\n'
  for q in $(seq 1 40); do
    printf '[[question]]\nanswer = "photo %d"\npicture = "phone%02d.jpg"\n' "$q" "$q"
  done
} >"$out/phone/quiz.toml"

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
ms=$(morvi_median_ms "$runs" "$morvi" build "$out/phone/quiz.toml" -o "$out/phone-40.exe")
echo "  40 phone photos 4000x3000:          $ms ms, $(stat -c %s "$out/phone-40.exe") bytes"
if [ -f "$morvi_exe" ] && command -v wine >/dev/null 2>&1; then
  export MORVI_BUILD_ROOT="$root/build"
  . scripts/wine-env.sh
  trap morvi_wine_stop EXIT
  morvi_wine_start >/dev/null
  windows() { winepath -w "$1" 2>/dev/null; }
  ms=$(morvi_median_ms "$runs" morvi_pinned wine "$morvi_exe" build "$(windows "$out/phone/quiz.toml")" \
    -o "$(windows "$out/phone-40-windows.exe")")
  echo "  the same by morvi.exe under Wine:   $ms ms, $(stat -c %s "$out/phone-40-windows.exe") bytes"
fi
