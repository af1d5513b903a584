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
echo "same answers, byte for byte: $(wc -l <"$out/native.jsonl") calls"
