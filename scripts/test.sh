#!/usr/bin/env bash
# Installs, builds and runs the whole test suite; GL tests run under Xvfb with Mesa's software renderer.
# A second build with AddressSanitizer and UBSan runs the tests marked for it, and a Release build of
# the programs checks what only -O3 warns about. Every build here treats warnings as errors, so the
# tree stays warning-free. No test may change a build's bundle: each program test runs a copy of it,
# and the run fails when the bundle changed while its tests ran.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh -DNUVIX_WERROR=ON
BUILD_DIR=${NUVIX_BUILD_DIR:-build}
# The GL tests share one X server for a whole ctest run. Xvfb resets whenever its last client has
# gone, and refuses the connections that arrive meanwhile, which the tests starting and ending all
# the time would meet: -noreset keeps it up as it is. Its own messages go beside ctest's log.
xvfb() {
    local log="$1/Testing/Temporary/xvfb.log"
    shift
    mkdir -p "$(dirname "$log")"
    : >"$log"
    xvfb-run -a -e "$log" -s "-screen 0 1920x1080x24 -noreset" "$@"
}
export LIBGL_ALWAYS_SOFTWARE=1
status=0

STAMPS="$(mktemp -d)"
trap 'rm -rf "$STAMPS"' EXIT
# Marks the start of the tests of the build in $1; bundle_untouched then lists what changed in its
# bundle since (written, created, removed, or put back as it was) and fails the run if anything did.
mark_bundle() { touch "$STAMPS/$(basename "$1")"; }
bundle_untouched() {
    local changed
    [ -d "$1/NUVIX.app" ] || return 0
    changed="$(find "$1/NUVIX.app" -cnewer "$STAMPS/$(basename "$1")" -print)"
    [ -z "$changed" ] && return 0
    echo "a test changed the bundle $1/NUVIX.app:"
    printf '%s\n' "$changed" | head -20
    status=1
}

mark_bundle "$BUILD_DIR"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" -LE gl || status=1
xvfb "$BUILD_DIR" ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" -L gl || status=1
bundle_untouched "$BUILD_DIR"

SAN_DIR=${NUVIX_SANITIZE_BUILD_DIR:-build-sanitize}
cmake -S . -B "$SAN_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNUVIX_SANITIZE=ON -DNUVIX_BUILD_BENCH=OFF -DNUVIX_WERROR=ON >/dev/null
cmake --build "$SAN_DIR" --parallel "$(nproc)" --target sanitize_tests
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mark_bundle "$SAN_DIR"
xvfb "$SAN_DIR" ctest --test-dir "$SAN_DIR" --output-on-failure -j "$(nproc)" -L sanitize || status=1
bundle_untouched "$SAN_DIR"

# The two programs as a Release build makes them: GCC's -O3 inlining warns where -O2 does not.
REL_DIR=${NUVIX_RELEASE_BUILD_DIR:-build-release}
cmake -S . -B "$REL_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNUVIX_BUILD_BENCH=OFF -DNUVIX_WERROR=ON >/dev/null
cmake --build "$REL_DIR" --parallel "$(nproc)" --target NUVIX NUVIX-UPDATER || status=1

if [ -x scripts/test-tsan.sh ]; then
  bash scripts/test-tsan.sh || status=1
fi
exit $status
