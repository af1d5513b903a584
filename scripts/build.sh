#!/usr/bin/env bash
# Configures and builds the native tree (tools, quiz templates, tests,
# benchmarks), then the two Windows trees (morvi.exe and the tests), which
# take the host tools, templates and player from the native one.
set -euo pipefail
cd "$(dirname "$0")/.."
for preset in native win32 win64; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done
