#!/usr/bin/env bash
# Configures and builds the native tree (tools, tests, benchmarks) and the
# two Windows trees (the player and its tests). Each Windows tree could make
# its own host tools (morvi, morvi-art); as the native tree is built first
# anyway, they use its tools instead of building them twice more.
set -euo pipefail
cd "$(dirname "$0")/.."
for preset in native win32 win64; do
  args=()
  [ "$preset" = native ] || args=(-DMORVI_HOST_TOOLS_DIR="$PWD/build/native/tools")
  cmake --preset "$preset" "${args[@]}" >/dev/null
  cmake --build --preset "$preset"
done
