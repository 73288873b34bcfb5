#!/usr/bin/env bash
# Without a display the shared context cannot be made: the program logs "non valid pixel format"
# and exits with status 1 before opening any window.
set -u
OUT="$(env -u DISPLAY -u WAYLAND_DISPLAY "$1" 2>&1)"
RC=$?
[ "$RC" -eq 1 ] || { echo "FAIL: exit status $RC, expected 1"; echo "$OUT" | head -20; exit 1; }
echo "$OUT" | grep -q "non valid pixel format" || { echo "FAIL: no log line"; echo "$OUT" | head -20; exit 1; }
echo "$OUT" | grep -q "Preset init ok" && { echo "FAIL: presets were set up"; exit 1; }
echo ok
