#!/usr/bin/env bash
# Builds the hand-over race tests (audio buffers, MIDI messages, a listener removed during a delivery,
# the input watch beside another thread's std::cerr, a PulseAudio server lost, stopped and started
# again under a running input) with ThreadSanitizer in its own build directory and runs them. Only
# those tests are built (each compiles its own sources), so this stays quick.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${NUVIX_TSAN_BUILD_DIR:-build-tsan}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUVIX_BUILD_BENCH=OFF -DNUVIX_WERROR=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build "$BUILD_DIR" --parallel "$(nproc)" \
  --target audioBeatDetectorRaceTest controlMidiRaceTest framework_addons_sound_watch_race_test audioPulseInputTest \
  framework_core_events_race_test
# A reported race ends the run with ThreadSanitizer's exit code, which fails the test.
# libpulse's own locking is not instrumented and would read as races: its frames are suppressed.
TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tests/audio/pulseLibraries.tsan.supp ${TSAN_OPTIONS:-}" \
  ctest --test-dir "$BUILD_DIR" \
  -R '^(audioBeatDetectorRaceTest|controlMidiRaceTest|framework_addons_sound_watch_race_test|audioPulseInputTest|framework_core_events_race_test)$' \
  --output-on-failure
