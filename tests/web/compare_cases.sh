#!/usr/bin/env bash
# Runs the native tests that call the core through tests/support/recorded_core.h
# with their calls written down, asks the WebAssembly core the same through
# web/core.js, and compares the two transcripts byte for byte.
#   compare_cases.sh NATIVE_TESTS CORE.js CORE.wasm OUT_DIR
set -euo pipefail
tests=$1 core_js=$2 core_wasm=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
rm -f "$out/native.jsonl" "$out/wasm.jsonl"
suites='JudgeAnswer.*:FindInside.*:EditDistance.*:NormaliseAnswer.*:WordCountHint.*:OwnerOfField.*'
suites+=':QuizSession.*:Hiding.*:SavedAnswerLines.*'
MORVI_CASE_TRANSCRIPT="$out/native.jsonl" "$tests" --gtest_filter="$suites" --gtest_brief=1
node "$here/replay_cases.mjs" "$core_js" "$core_wasm" "$out/native.jsonl" "$out/wasm.jsonl"
if ! cmp -s "$out/native.jsonl" "$out/wasm.jsonl"; then
  echo "the WebAssembly core answers differently (native, then WebAssembly):"
  diff "$out/native.jsonl" "$out/wasm.jsonl" | head -n 20
  exit 1
fi
# Two empty transcripts are the same too: the comparison counts only when
# every suite above called the core, and about as often as it does today
# (7,421 calls; a floor well below, so cases can be reworked, not lost).
calls=$(wc -l <"$out/native.jsonl")
min_calls=5000
if [ "$calls" -lt "$min_calls" ]; then
  echo "only $calls calls compared, fewer than $min_calls: cases were lost or not recorded"
  exit 1
fi
for op in judge_answer find_inside edit_distance normalise word_count_hint owner quiz hide_box lines_next; do
  if ! grep -q "^{\"op\":\"$op\"" "$out/native.jsonl"; then
    echo "no call of $op was compared: its suite recorded nothing"
    exit 1
  fi
done
echo "same answers, byte for byte: $calls calls"
