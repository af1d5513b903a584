#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the
# native tests; the pure code's tests again with AddressSanitizer and
# UndefinedBehaviorSanitizer; every fuzz target (its seeds, then a short
# run); then the 32-bit and 64-bit Windows tests under Wine (on an Xvfb
# display of its own when there is none). Stops what it started.
#
# Ends with the line "morvi: N passed, M failed, K skipped", each skipped
# test named above it with its reason, and how long each part took. With
# CI=true a skipped test fails the run: every test skips only when
# something scripts/install-deps.sh installs is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
results="$root/build/test-results"

passed=0
failed=0
skipped=0
status=0
skips=()
times=()

started=$SECONDS
timed() {  # timed LABEL: the time since the last call, under LABEL
  times+=("$(printf '%-34s %4d s' "$1" $((SECONDS - started)))")
  started=$SECONDS
}

bash scripts/install-deps.sh
timed "install"
bash scripts/build.sh
timed "build native, win32, win64"

rm -rf "$results"
mkdir -p "$results"

# run PRESET [CTEST OPTIONS...]: runs a test preset and counts its results
# from CTest's JUnit file rather than its summary, which counts a skipped
# test as passed.
run() {
  local preset=$1
  shift
  local junit="$results/$preset.xml"
  set +e
  ctest --preset "$preset" --output-junit "$junit" "$@"
  [ $? -eq 0 ] || status=1
  set -e
  local summary counts line
  summary=$(python3 scripts/test_summary.py "$junit")
  while IFS= read -r line; do
    case "$line" in
      skipped:*) skips+=("$preset: ${line#skipped: }") ;;
      *) echo "$line" ;;
    esac
  done < <(echo "$summary" | sed '$d')
  counts=($(echo "$summary" | tail -n 1))
  passed=$((passed + counts[0]))
  failed=$((failed + counts[1]))
  skipped=$((skipped + counts[2]))
  [ "${counts[1]}" -eq 0 ] || status=1
}

# build PRESET: configures and builds a tree of checks; a build that fails
# counts as one failure and its tests are not run.
build() {
  if cmake --preset "$1" >/dev/null && cmake --build --preset "$1"; then
    return 0
  fi
  echo "morvi: the $1 build failed"
  failed=$((failed + 1))
  status=1
  return 1
}

run native -j "$(nproc)"
timed "native tests"

if build sanitize; then
  timed "build sanitize"
  ASAN_OPTIONS=abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 run sanitize -j "$(nproc)"
  timed "sanitize tests"
else
  timed "build sanitize (failed)"
fi

if build fuzz; then
  timed "build fuzz"
  run fuzz -j "$(nproc)"
  timed "fuzz targets"
else
  timed "build fuzz (failed)"
fi

export MORVI_BUILD_ROOT="$root/build"
. scripts/wine-env.sh
trap morvi_wine_stop EXIT
# Called as a condition, so that one failing step (such as "wineserver -p"
# finding a server already running) does not end the run without its
# closing line.
morvi_wine_start || { echo "morvi: Wine did not start"; status=1; }
timed "Wine start"
# Windows tests run one at a time: they share one desktop, its focus and its
# foreground window.
run win32
timed "win32 tests"
run win64
timed "win64 tests"

echo
for part in "${times[@]}"; do echo "time: $part"; done
for skip in "${skips[@]}"; do echo "skipped: $skip"; done
if [ "${CI:-}" = true ] && [ "$skipped" -gt 0 ]; then
  echo "morvi: on CI every test must run: the install is incomplete"
  status=1
fi
echo "morvi: $passed passed, $failed failed, $skipped skipped"
exit $status
