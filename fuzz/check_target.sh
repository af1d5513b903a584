#!/usr/bin/env bash
# One fuzz target as a test: every seed once, then a short run from the
# seeds in a fresh working corpus, so a seed that now crashes, or a fault
# found within the run, fails the test.
#   check_target.sh EXE SECONDS WORK_DIR SEEDS_DIR [DICT]
# A missing or empty seed folder fails too: a lost corpus must not turn
# the replay into a run of nothing.
set -euo pipefail
exe=$1
seconds=$2
work=$3
seeds=$4
dict=${5:-}

count=$(find "$seeds" -type f 2>/dev/null | wc -l)
if [ "$count" -eq 0 ]; then
  echo "no seeds in $seeds"
  exit 1
fi
rm -rf "$work"
mkdir -p "$work/corpus" "$work/findings"
options=(-artifact_prefix="$work/findings/" -print_final_stats=1)
[ -n "$dict" ] && options+=(-dict="$dict")

echo "== $count seeds, each once"
# Given files rather than folders, libFuzzer runs each once and stops.
find "$seeds" -type f -print0 | xargs -0 "$exe" "${options[@]}"

echo "== $seconds s from the seeds"
"$exe" "${options[@]}" -max_total_time="$seconds" "$work/corpus" "$seeds"
