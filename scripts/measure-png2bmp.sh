#!/usr/bin/env bash
# Whole-process speed of png2bmp against the same work done with libpng
# (bench/png/png2bmp_libpng): read a PNG file, decode it to B, G, R and
# write the .bmp. The image is a 2400 x 1800 8-bit RGB plasma fractal with
# fine noise made by ImageMagick (a fixed seed, so every run gets the same
# pixels); its data is mostly literals. Both programs are built in the
# native tree and must write the same file. They then run in turn, png2bmp
# first, RUNS times each after one warm-up run; the script prints the
# median wall, user and system seconds of each, and the median of the
# pairwise wall and CPU ratios png2bmp / libpng (lower is faster).
#   bash scripts/measure-png2bmp.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-21}
cmake --preset native >/dev/null
cmake --build --preset native -j2 --target png2bmp png2bmp_libpng >/dev/null
ours=$PWD/build/native/tools/png2bmp/png2bmp
libpng=$PWD/build/native/bench/png/png2bmp_libpng
work=build/measure-png2bmp
mkdir -p "$work"
image=$work/noise.png
[ -f "$image" ] || convert -seed 1 -size 2400x1800 plasma:fractal -depth 8 PNG24:"$image"
"$ours" "$image" "$work/ours.bmp"
"$libpng" "$image" "$work/libpng.bmp"
cmp -s "$work/ours.bmp" "$work/libpng.bmp" || { echo "the two programs wrote different files" >&2; exit 1; }

# One run of a command: "wall user system" in seconds.
TIMEFORMAT='%3R %3U %3S'
timed() { { time "$@" >/dev/null 2>&1; } 2>&1; }

"$ours" "$image" "$work/ours.bmp"
"$libpng" "$image" "$work/libpng.bmp"
: >"$work/times"
for ((i = 0; i < runs; ++i)); do
  echo "$(timed "$ours" "$image" "$work/ours.bmp") $(timed "$libpng" "$image" "$work/libpng.bmp")" >>"$work/times"
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column() { awk "{ print $1 }" "$work/times" | median; }
echo "$(identify -format '%wx%h' "$image") $(stat -c %s "$image") bytes, $runs runs each (seconds, medians)"
printf '%-10s %8s %8s %8s\n' "" wall user system
printf '%-10s %8s %8s %8s\n' png2bmp "$(column '$1')" "$(column '$2')" "$(column '$3')"
printf '%-10s %8s %8s %8s\n' libpng "$(column '$4')" "$(column '$5')" "$(column '$6')"
printf 'ratio png2bmp / libpng: wall %.3f, cpu %.3f\n' "$(column '$1 / $4')" "$(column '($2 + $3) / ($5 + $6)')"
