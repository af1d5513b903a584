#!/usr/bin/env bash
# Measures, under Wine: start-up to idle of the sample quizzes and of the
# heaviest quiz (96 picture questions, two answers each) against a bare
# program that only opens one empty window, and against the same window
# holding as many plain controls as the sample or the heaviest quiz (what
# showing them costs by itself); then the evaluation and F1 times inside
# the heaviest quiz; then, in a video quiz whose clip is a 3 MB WAVE sound,
# how long Play itself takes (writing the clip and starting it: the window
# waits for it) and the time from the click on Play to the media player
# reporting "playing". The 96-photo quiz that scripts/measure-build.sh makes
# (build/measure/photos-96.exe, pictures fitted by morvi build) is started
# too when it is there, and timed again to its last picture shown (the
# pictures out of view are decoded after start-up, while the player is
# idle).
# Needs a built tree (scripts/build.sh).
#   bash scripts/measure.sh [RUNS]
# Wine runs on the CPUs of MORVI_WINE_CPUS (scripts/wine-env.sh); set it
# empty to measure with the CPUs free.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
runs=${1:-21}
export MORVI_BUILD_ROOT="$root/build"
. scripts/wine-env.sh
trap morvi_wine_stop EXIT
morvi_wine_start
bin=build/win32
work=$(mktemp -d)
cp "$bin/tests/windows/bare_window.exe" "$bin/tests/windows/bare_controls.exe" \
   "$bin/tests/windows/bare_controls_96.exe" "$bin/quizzes/sample.exe" "$bin/quizzes/formes.exe" \
   "$bin/tests/windows/perf-96.exe" "$bin/tests/windows/perf_probe.exe" "$bin/quizzes/video.exe" \
   "$bin/tests/windows/media_probe.exe" "$work/"
photos=()
if [ -f build/measure/photos-96.exe ]; then
  cp build/measure/photos-96.exe "$work/"
  photos=(photos-96.exe)
fi
cd "$work"
echo "Wine on CPUs: ${MORVI_WINE_CPUS:-any}"
morvi_pinned wine "$root/$bin/tests/windows/driver.exe" startup "$runs" bare_window.exe bare_controls.exe sample.exe formes.exe \
  video.exe bare_controls_96.exe perf-96.exe "${photos[@]}"
if [ ${#photos[@]} -gt 0 ]; then
  morvi_pinned wine "$root/$bin/tests/windows/driver.exe" pictures "$runs" photos-96.exe
fi
morvi_pinned wine perf_probe.exe
morvi_pinned wine media_probe.exe 2>/dev/null
rm -rf "$work"
