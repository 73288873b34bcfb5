#!/usr/bin/env bash
# Installs, builds and starts NUVIX. Without a display it starts under Xvfb and says so. Only the
# programs and what their bundles need are built; scripts/test.sh builds the tests and benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
NUVIX_BUILD_TARGET=nuvix_programs bash scripts/build.sh
BUILD_DIR=${NUVIX_BUILD_DIR:-build}
APP="$BUILD_DIR/NUVIX.app/Contents/MacOS/NUVIX"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting NUVIX under xvfb-run (nothing will be visible; quit with Ctrl+C)."
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$APP"
fi
exec "$APP"
