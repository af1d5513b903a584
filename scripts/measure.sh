#!/usr/bin/env bash
# Measures, under Wine: start-up to idle of the sample quizzes and of the
# heaviest quiz (96 picture questions, two answers each) against a bare
# program that only opens one empty window, and against the same window
# holding as many plain controls as the sample or the heaviest quiz (what
# showing them costs by itself), and the sample's with the page's two
# scroll bars too (bare_controls_bars); then the evaluation and F1 times inside
# the heaviest quiz; then, in a video quiz whose clip is a 3 MB WAVE sound,
# how long Play itself takes (writing the clip and starting it: the window
# waits for it) and the time from the click on Play to the media player
# reporting "playing". The 96-photo quiz that scripts/measure-build.sh makes
# (build/measure/photos-96.exe, pictures fitted by morvi build) is started
# too when it is there, and timed again to its last picture shown (the
# pictures out of view are decoded after start-up, while the player is
# idle).
# Needs a built tree (scripts/build.sh).
#   bash scripts/measure.sh [RUNS] [OLD_BUILD]
# OLD_BUILD, the top build folder of another checkout built the same way
# (with its own build/measure/photos-96.exe when there is one), compares
# start-ups: its quiz players run in turn with this tree's (as old-NAME),
# the same machine load on both, and the script prints each player's
# new/old ratio of medians, whole and above the bare window's.
# Wine runs on the CPUs of MORVI_WINE_CPUS (scripts/wine-env.sh); set it
# empty to measure with the CPUs free.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
runs=${1:-21}
old=${2:-}
if [ -n "$old" ]; then old=$(cd "$old" && pwd); fi
export MORVI_BUILD_ROOT="$root/build"
. scripts/wine-env.sh
trap morvi_wine_stop EXIT
morvi_wine_start
bin=build/win32
work=$(mktemp -d)
cp "$bin/tests/windows/bare_window.exe" "$bin/tests/windows/bare_controls.exe" \
   "$bin/tests/windows/bare_controls_bars.exe" \
   "$bin/tests/windows/bare_controls_96.exe" "$bin/quizzes/sample.exe" "$bin/quizzes/formes.exe" \
   "$bin/tests/windows/perf-96.exe" "$bin/tests/windows/perf_probe.exe" "$bin/quizzes/video.exe" \
   "$bin/tests/windows/media_probe.exe" "$work/"
photos=()
if [ -f build/measure/photos-96.exe ]; then
  cp build/measure/photos-96.exe "$work/"
  photos=(photos-96.exe)
fi
# The quiz players timed, each after its old build when there is one.
quizzes=(sample.exe formes.exe video.exe bare_controls_96.exe perf-96.exe "${photos[@]}")
pictures=("${photos[@]}")
if [ -n "$old" ]; then
  declare -A old_of=([sample.exe]=win32/quizzes/sample.exe [formes.exe]=win32/quizzes/formes.exe
    [video.exe]=win32/quizzes/video.exe [perf-96.exe]=win32/tests/windows/perf-96.exe
    [photos-96.exe]=measure/photos-96.exe)
  paired=()
  for exe in "${quizzes[@]}"; do
    if [ -n "${old_of[$exe]:-}" ] && [ -f "$old/${old_of[$exe]}" ]; then
      cp "$old/${old_of[$exe]}" "$work/old-$exe"
      paired+=("old-$exe")
    fi
    paired+=("$exe")
  done
  quizzes=("${paired[@]}")
  if [ -f "$work/old-photos-96.exe" ]; then pictures=(old-photos-96.exe photos-96.exe); fi
fi
cd "$work"
echo "Wine on CPUs: ${MORVI_WINE_CPUS:-any}"
morvi_pinned wine "$root/$bin/tests/windows/driver.exe" startup "$runs" bare_window.exe bare_controls.exe bare_controls_bars.exe \
  "${quizzes[@]}" | tee startup.txt
if [ ${#pictures[@]} -gt 0 ]; then
  morvi_pinned wine "$root/$bin/tests/windows/driver.exe" pictures "$runs" "${pictures[@]}" | tee pictures.txt
fi
if [ -n "$old" ]; then
  echo "new/old ratios of medians (whole; above bare_window.exe):"
  tr -d '\r' <startup.txt | awk '
    { sub(":", "", $1); median[$1] = $3 }
    END {
      floor = median["bare_window.exe"]
      for (exe in median) {
        if (!(("old-" exe) in median)) continue
        new = median[exe]; was = median["old-" exe]
        printf "  %s: %.2f; %.2f\n", exe, new / was, (new - floor) / (was - floor)
      }
    }' | sort
  if [ -f pictures.txt ]; then
    tr -d '\r' <pictures.txt | awk -v floor="$(tr -d '\r' <startup.txt | awk '$1 == "bare_window.exe:" { print $3 }')" '
      { sub(":", "", $1); idle[$1] = $4; shown[$1] = $10 }
      END {
        for (exe in idle) {
          if (!(("old-" exe) in idle)) continue
          printf "  %s to idle: %.2f; %.2f\n", exe, idle[exe] / idle["old-" exe],
                 (idle[exe] - floor) / (idle["old-" exe] - floor)
          printf "  %s to every picture shown: %.2f; %.2f\n", exe, shown[exe] / shown["old-" exe],
                 (shown[exe] - floor) / (shown["old-" exe] - floor)
        }
      }'
  fi
fi
morvi_pinned wine perf_probe.exe
morvi_pinned wine media_probe.exe 2>/dev/null
rm -rf "$work"
