#!/usr/bin/env bash
# Starts the NUVIX program on the current X display, opens the options tab with xdotool, types a
# custom size and presses send, then picks a resolution from the display list, and checks with
# xwininfo that the RENDER window took each size; a size that is not a number leaves it as it is.
# Each step waits for what the program shows of the one before (a line, a window size, the list
# drawn), as a control frame on a busy machine may come late and the list takes clicks only once
# a frame has opened it.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../support/programTest.sh"
begin_program_test "$1"
scratch_dir SHOTS
start_with_control_window
# Pointer moves reach the control window only while it has the keyboard focus.
xdotool windowfocus "$CID"

click 470 36 # options tab button
# The tab shows the output's size in the fields in the frame that opens it; typed text is kept.
wait_for_line "Pressed active tab options"

# Custom size fields: width (52, 230, 46, 20), height (123, 230, 46, 20); send (192, 230, 106, 22).
type_into 75 240 700
type_into 146 240 500
click 245 241
expect_size 700x500 "sending 700 x 500"

# A click on the display button (40, 130, 258, 22) opens its list below it in the next control
# frame; entry j lies at y 154 + 24 j: entry 2 is "SVGA : 800x600" while Xvfb shows one display.
shoot_zone 40 160 258 60 "$SHOTS/closed.png"
click 101 141
wait_for_zone_change 40 160 258 60 "$SHOTS/closed.png" "the display list"
click 169 214
expect_size 800x600 "choosing SVGA"

type_into 75 240 abc
click 245 241
wait_for_line 'Custom size refused: width "abc" is not a whole number'
# The output has come round since (it took a key), so a resize asked for would have been made.
wait_until_responsive
[ "$(render_size)" = "800x600" ] || fail "a width of abc changed RENDER to $(render_size)"

expect_clean_exit_on_sigterm
echo "options sizes: ok"
