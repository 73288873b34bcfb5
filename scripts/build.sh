#!/usr/bin/env bash
# Installs the dependencies, configures and builds NUVIX into build/ (or $NUVIX_BUILD_DIR): everything,
# or only the target NUVIX_BUILD_TARGET names (scripts/run.sh asks for nuvix_programs, the programs
# and what their bundles need, without the tests and benchmarks).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR=${NUVIX_BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${NUVIX_BUILD_TYPE:-RelWithDebInfo} "$@" >/dev/null
cmake --build "$BUILD_DIR" --parallel "$(nproc)" ${NUVIX_BUILD_TARGET:+--target "$NUVIX_BUILD_TARGET"}
