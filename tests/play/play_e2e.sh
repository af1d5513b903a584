#!/usr/bin/env bash
# morvi play under Wine, as an author runs it on Linux: the native morvi
# builds the quiz source into a temporary folder and opens it under Wine;
# a probe finds the window of the quiz it opened (quiz.exe in its
# temporary folder, no other player's) and closes it; morvi play then ends
# with status 0, its temporary folder removed and nothing written beside
# the source. (TMPDIR is left alone: Wine keeps its server's socket under
# it, and another TMPDIR would start another wineserver, out of the
# probe's sight.)
#   play_e2e.sh MORVI PROBE QUIZ.toml
set -euo pipefail
morvi=$1 probe=$2 source=$3
root=$(cd "$(dirname "$0")/../.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$root/build/wine-prefix}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/author"
cp "$source" "$work/author/quiz.toml"
cd "$work/author"
temporary=${TMPDIR:-/tmp}
before=$(ls -d "$temporary"/morvi-play-* 2>/dev/null || true)
MORVI_WINE=$root/cmake/wine-run "$morvi" play quiz.toml >"$work/play.log" 2>&1 </dev/null &
play_pid=$!
if ! "$root/cmake/wine-run" "$probe" 60 quiz.exe </dev/null; then
  kill "$play_pid" 2>/dev/null || true
  cat "$work/play.log"
  exit 1
fi
wait "$play_pid" || { echo "morvi play failed:"; cat "$work/play.log"; exit 1; }
after=$(ls -d "$temporary"/morvi-play-* 2>/dev/null || true)
[ "$after" = "$before" ] || { echo "a temporary folder left: $after"; exit 1; }
beside=$(ls -A "$work/author")
[ "$beside" = "quiz.toml" ] || { echo "written beside the source: $beside"; exit 1; }
echo "morvi play opened the quiz, and left nothing behind once it was closed"
