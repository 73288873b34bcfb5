#!/usr/bin/env bash
# Starts the NUVIX program on the current X display, opens the options tab with xdotool, picks a
# resolution from the display list, then types a custom size and presses send, and checks with
# xwininfo that the RENDER window took each size; a size that is not a number leaves it as it is.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../support/programTest.sh"
APP="$1"
NAME="$(bundle_name "$APP")"
OUT="$(mktemp)"
fail() { echo "FAIL: $*"; echo "--- program output ---"; grep -v '^ALSA lib\|^Preset init ok\|^resize ' "$OUT" | head -60; kill -KILL "$PID" 2>/dev/null; exit 1; }

start_program

wait_for_control_window "$NAME"
CID="$(window_id "$NAME")"
[ -n "$CID" ] || fail "no control window"
# Pointer moves reach the control window only while it has the keyboard focus.
xdotool windowfocus "$CID"
sleep 0.3

# Replaces the text of the field under (x, y).
type_into() {
    click "$1" "$2"
    xdotool key End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
    xdotool type --delay 60 "$3"
    sleep 0.3
}

click 470 36 # options tab button

# A click on the display button (40, 130, 258, 22) opens its list; entry j lies at y 154 + 24 j:
# entry 2 is "SVGA : 800x600" while Xvfb shows one display.
click 101 141
pointer_at 169 190
click 169 214
expect_size 800x600 "choosing SVGA"

# Custom size fields: width (52, 230, 46, 20), height (123, 230, 46, 20); send (192, 230, 106, 22).
type_into 75 240 700
type_into 146 240 500
click 245 241
expect_size 700x500 "sending 700 x 500"

type_into 75 240 abc
click 245 241
sleep 0.5
[ "$(render_size)" = "700x500" ] || fail "a width of abc changed RENDER to $(render_size)"
grep -q 'Custom size refused: width "abc" is not a whole number' "$OUT" || fail "no refusal line for abc"

expect_clean_exit_on_sigterm
rm -f "$OUT"
echo "options sizes: ok"
