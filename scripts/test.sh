#!/usr/bin/env bash
# Installs, builds and runs the whole test suite; GL tests run under Xvfb with Mesa's software renderer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
BUILD_DIR=${NUVIX_BUILD_DIR:-build}
export LIBGL_ALWAYS_SOFTWARE=1
status=0
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" -LE gl || status=1
xvfb-run -a -s "-screen 0 1920x1080x24" \
  ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" -L gl || status=1
exit $status
