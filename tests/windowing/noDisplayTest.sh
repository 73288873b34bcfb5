#!/usr/bin/env bash
# Without a display neither program opens a window and each exits with status 1 and its line: NUVIX
# ($1) cannot make its shared context ("non valid pixel format") and sets up no preset, the updater
# ($2, when given) says "no display to open a window on".
set -u
# Runs $1 without a display and checks its status and the line $2.
expect_no_display_end() {
    OUT="$(env -u DISPLAY -u WAYLAND_DISPLAY "$1" 2>&1)"
    RC=$?
    [ "$RC" -eq 1 ] || { echo "FAIL: $(basename "$1") exit status $RC, expected 1"; echo "$OUT" | head -20; exit 1; }
    echo "$OUT" | grep -qx "$2" || { echo "FAIL: no line \"$2\" from $(basename "$1")"; echo "$OUT" | head -20; exit 1; }
}
expect_no_display_end "$1" ".*non valid pixel format.*"
echo "$OUT" | grep -q "Preset init ok" && { echo "FAIL: presets were set up"; exit 1; }
[ -z "${2:-}" ] || expect_no_display_end "$2" "no display to open a window on"
echo ok
