#!/usr/bin/env bash
# Measures the quiz pages "morvi build -o QUIZ.html" makes, in headless
# chromium (tests/web/measure_page.mjs), medians of RUNS runs:
#   - sizes: the template (and its script, WebAssembly and style), and each
#     page against the executable of the same quiz;
#   - opening to typeable and to judging of the text sample and of the 96-question picture quizzes (the
#     fixture tests/fixtures/perf-96.toml, and 96 questions of camera-size
#     photos, drawn as scripts/measure-build.sh draws them) against a floor
#     page with the same pictures as data-URI images, the same question
#     texts as paragraphs and as many plain input fields;
#   - the WebAssembly judging call alone, and Enter to the verdict shown.
# Needs the native build (bash scripts/build.sh).
#   bash scripts/measure-web.sh [RUNS] [OLD_BUILD]
# OLD_BUILD, the top build folder of another checkout built the same way,
# compares: its morvi makes the same pages (as old-NAME.html), each opened
# in turn with this tree's, the same machine load on both, its sample's
# core called through its own core.js, and each size and median is
# printed with its new/old ratio. Each opening's ratio is also given as
# the median of the runs' own ratios ("in runs"), which a load that
# changes from one run to the next moves less.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
runs=${1:-21}
old=${2:-}
if [ -n "$old" ]; then old=$(cd "$old" && pwd); fi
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
script=0
for file in web/compile.js web/core.js web/keeping.js web/platform.js web/game.js web/page.js; do
  script=$((script + $(size "$file")))
done
echo "template: $(size "$template/morvi-template.html") bytes (WebAssembly $(size "$template/morvi-core.wasm")," \
     "script $script, style $(size web/page.css), before base64 and inlining)"
if [ -n "$old" ]; then
  echo "old template: $(size "$old/native/templates/web/morvi-template.html") bytes, new/old" \
       "$(ratio "$(size "$template/morvi-template.html")" "$(size "$old/native/templates/web/morvi-template.html")")"
fi
for source in quizzes/sample.toml quizzes/formes.toml quizzes/audio.toml quizzes/video.toml \
              tests/fixtures/perf-96.toml "$out/photos-96.toml"; do
  name=$(basename "$source" .toml)
  "$morvi" build "$source" -o "$out/$name.html"
  "$morvi" build "$source" -o "$out/$name.exe"
  page=$(size "$out/$name.html") exe=$(size "$out/$name.exe")
  echo "$name: page $page bytes, executable $exe bytes, ratio $(ratio "$page" "$exe")"
  if [ -n "$old" ]; then
    "$old/native/tools/morvi" build "$source" -o "$out/old-$name.html"
    echo "  old page $(size "$out/old-$name.html") bytes, new/old $(ratio "$page" "$(size "$out/old-$name.html")")"
  fi
done
paired=()
if [ -n "$old" ]; then paired=(--old --old-core "$old/../web/core.js"); fi
node tests/web/measure_page.mjs "${paired[@]}" "$out/sample.html" "$runs" "$out/sample.html" "$out/perf-96.html" \
  "$out/photos-96.html"
