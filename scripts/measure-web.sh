#!/usr/bin/env bash
# Measures the quiz pages "morvi build -o QUIZ.html" makes, in headless
# chromium (tests/web/measure_page.mjs), medians of RUNS runs:
#   - sizes: the template (and its script, WebAssembly and style), and each
#     page against the executable of the same quiz;
#   - opening to typeable and to judging of the 96-question picture quizzes (the
#     fixture tests/fixtures/perf-96.toml, and 96 questions of camera-size
#     photos, drawn as scripts/measure-build.sh draws them) against a floor
#     page with the same pictures as data-URI images and as many plain
#     input fields;
#   - the WebAssembly judging call alone, and Enter to the verdict shown.
# Needs the native build (bash scripts/build.sh).
#   bash scripts/measure-web.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
runs=${1:-21}
morvi=$root/build/native/tools/morvi
template=$root/build/native/templates/web
out=$root/build/measure/web
mkdir -p "$out"
. scripts/measure-common.sh
morvi_camera_photos "$root/build/measure/photos"
{
  printf 'title = "96 photos"\nmode = "picture"\nanswers_per_question = 2\nquestion_type = 1\n'
  for q in $(seq 1 96); do
    printf '[[question]]\nanswer = "ville %d"\nsecond_answer = "pays %d"\n' "$q" "$q"
    printf 'picture = "%s/build/measure/photos/photo%d.jpg"\n' "$root" $((q % 4))
    [ $((q % 2)) -eq 0 ] && printf 'reveal_picture = "%s/build/measure/photos/photo%d.jpg"\n' "$root" $(((q + 1) % 4))
  done
} >"$out/photos-96.toml"

size() { stat -c %s "$1"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
script=$(($(size web/compile.js) + $(size web/core.js) + $(size web/page.js)))
echo "template: $(size "$template/morvi-template.html") bytes (WebAssembly $(size "$template/morvi-core.wasm")," \
     "script $script, style $(size web/page.css), before base64 and inlining)"
for source in quizzes/sample.toml quizzes/formes.toml quizzes/audio.toml quizzes/video.toml \
              tests/fixtures/perf-96.toml "$out/photos-96.toml"; do
  name=$(basename "$source" .toml)
  "$morvi" build "$source" -o "$out/$name.html"
  "$morvi" build "$source" -o "$out/$name.exe"
  page=$(size "$out/$name.html") exe=$(size "$out/$name.exe")
  echo "$name: page $page bytes, executable $exe bytes, ratio $(ratio "$page" "$exe")"
done
node tests/web/measure_page.mjs "$out/sample.html" "$runs" "$out/perf-96.html" "$out/photos-96.html"
