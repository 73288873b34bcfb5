#!/usr/bin/env bash
# Starts the NUVIX program on the current X display and follows a performer's pointer on the options
# tab: from the display button straight down to the custom size in 20-pixel steps, a click on the
# width field, 800 typed, the same on the height field with 600, then send. The display list must
# not take those clicks: the output window goes to 800x600 and never to the 1024x768 of the list
# entry that lies over the fields.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../support/programTest.sh"
begin_program_test "$1"
xga_lines() { grep -c '^> main : resize render 1024/768$' "$OUT"; }
start_with_control_window
# Pointer moves reach the control window only while it has the keyboard focus.
xdotool windowfocus "$CID"
sleep 0.3


click 470 36 # options tab button
grep -q "Pressed active tab options" "$OUT" || sleep 1
BEFORE="$(xga_lines)"

# The performer's path: on "Custom Resolution", then down to the width field (52, 230, 46, 20) over
# what the display list would cover (its entry 3, "XGA : 1024x768", lies at y 226..250).
pointer_at 169 141
pointer_at 150 161
pointer_at 131 181
pointer_at 112 201
pointer_at 93 221
click 75 240
xdotool key End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 60 800
sleep 0.3
click 146 240 # height field (123, 230, 46, 20)
xdotool key End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 60 600
sleep 0.3
click 245 241 # send (192, 230, 106, 22)
expect_size 800x600 "the custom size 800 x 600 and send"
[ "$(xga_lines)" = "$BEFORE" ] || fail "the output went to 1024x768 on the way"

expect_clean_exit_on_sigterm
echo "options pointer path: ok"
