#!/usr/bin/env bash
# Installs, builds and runs the whole test suite; GL tests run under Xvfb with Mesa's software renderer.
# A second build with AddressSanitizer and UBSan runs the tests marked for it. Every build here treats
# warnings as errors, so the tree stays warning-free.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh -DNUVIX_WERROR=ON
BUILD_DIR=${NUVIX_BUILD_DIR:-build}
XVFB=(xvfb-run -a -s "-screen 0 1920x1080x24")
export LIBGL_ALWAYS_SOFTWARE=1
status=0
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" -LE gl || status=1
"${XVFB[@]}" ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" -L gl || status=1

SAN_DIR=${NUVIX_SANITIZE_BUILD_DIR:-build-sanitize}
cmake -S . -B "$SAN_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNUVIX_SANITIZE=ON -DNUVIX_BUILD_BENCH=OFF -DNUVIX_WERROR=ON >/dev/null
cmake --build "$SAN_DIR" --parallel "$(nproc)" --target sanitize_tests
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"${XVFB[@]}" ctest --test-dir "$SAN_DIR" --output-on-failure -j "$(nproc)" -L sanitize || status=1

if [ -x scripts/test-tsan.sh ]; then
  bash scripts/test-tsan.sh || status=1
fi
exit $status
