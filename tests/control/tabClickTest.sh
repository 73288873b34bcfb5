#!/usr/bin/env bash
# Starts the NUVIX program on the current X display, clicks the preset and options tab buttons of
# the control window with xdotool, and checks from the program's output that each click reached
# its tab button and that the program still ends cleanly on SIGTERM.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../support/programTest.sh"
begin_program_test "$1"
start_with_control_window
grep -q "^MIDI : 0 $" "$OUT" || fail "the control window's first frame did not run"

# Tab buttons on the strip at the top: control 252..326, preset 344..418, options 434..508 (y 22..50).
click 380 36
click 470 36
click 290 36
click 340 36 # between two buttons: nothing

expect_clean_exit_on_sigterm
# Each its own line: a line printed next by another part of the program never lands inside one.
LINES="$(grep '^Pressed active tab' "$OUT" | tr '\n' '|')"
[ "$LINES" = "Pressed active tab color|Pressed active tab options|Pressed active tab preset|" ] ||
    fail "tab button lines were '$LINES'"
echo "tab buttons: ok"
