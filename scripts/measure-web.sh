#!/usr/bin/env bash
# Times the quiz page of the text sample in headless chromium
# (tests/web/measure_page.mjs): the WebAssembly judging call alone, and Enter
# to the verdict shown, medians of RUNS runs. Needs the native build
# (bash scripts/build.sh).
#   bash scripts/measure-web.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
runs=${1:-21}
out=$root/build/measure/web
mkdir -p "$out"
"$root/build/native/tools/morvi" pack quizzes/sample.toml --blocks "$out/sample-blocks" >/dev/null
node tests/web/make_page.mjs build/native/web/morvi-page.html "$out/sample-blocks" "$out/sample.html"
echo "page $(wc -c <"$out/sample.html") bytes, template $(wc -c <build/native/web/morvi-page.html) bytes," \
     "core $(wc -c <build/native/web/morvi-core.wasm) bytes"
node tests/web/measure_page.mjs "$out/sample.html" "$runs"
