#!/usr/bin/env bash
# Starts the NUVIX program on a 640 by 480 X display of its own with a "presets.xml" that asks for a
# 16384 by 16384 output, and checks from the X side and the program's output: the control window
# starts smaller and fully on the screen with its line, and the output is asked for the largest
# output size, 8192 by 8192, with its line (and takes it, or keeps its size with a line where the
# memory is short), then, placed by the file off the display, goes fully onto it, made smaller, with
# its line; then an exit on SIGTERM. The test runs on a copy of the bundle, so whoever
# starts the build's program meanwhile gets the build's settings.
set -u
if [ -z "${NUVIX_SMALL_DISPLAY:-}" ]; then
    NUVIX_SMALL_DISPLAY=1 exec xvfb-run -a -s "-screen 0 640x480x24 -noreset" bash "$0" "$@"
fi
. "$(dirname "${BASH_SOURCE[0]}")/../support/programTest.sh"
begin_program_test "$1"
printf '<OPTIONS><WIDTH>16384</WIDTH><HEIGHT>16384</HEIGHT></OPTIONS>\n' >"$(bundle_dir)/presets.xml"

start_program
wait_for_control_window "$NAME" "is above the largest output size"
read -r SW SH < <(screen_size)
[ "${SW}x$SH" = "640x480" ] || fail "the display is ${SW}x$SH, expected 640x480"

# 760x560 scaled by 640 / 760 is 640x471, at the screen's top-left (screen y 480 from the bottom).
grep -qF "$NAME at (0, 480) 760x560 would lie partly off the displays, placed at (0, 480) 640x471" "$OUT" ||
    fail "no line for the control window"
read -r CX CY CW CH < <(window_geometry "$NAME")
[ "$CX" -ge 0 ] && [ "$CY" -ge 0 ] && [ $((CX + CW)) -le "$SW" ] && [ $((CY + CH)) -le "$SH" ] ||
    fail "$NAME at $CX,$CY ${CW}x$CH is not fully on the ${SW}x$SH screen"

grep -qF "presets.xml size 16384x16384 is above the largest output size 8192, using 8192x8192" "$OUT" ||
    fail "no line for the size from presets.xml"
# The output takes that size, or, where the buffers at that size would take more memory than the
# system has available, says so and keeps the size it had (the 640x480 it was placed at). Then the
# file's place, (0, 0) as no X and Y are given, puts the window's top at the display's bottom, off
# the display: by the launch's rule it goes fully onto the display, 8192x8192 made 480x480.
wait_for_line "^> main : reposition render 0/0"
if grep -q "> main : output size 8192x8192 refused: its buffers need .* keeping 640x480" "$OUT"; then
    PLACED="640x480 would lie partly off the displays, placed at (0, 480) 640x480"
    WANT="640x480"
else
    PLACED="8192x8192 would lie partly off the displays, placed at (0, 480) 480x480"
    WANT="480x480"
fi
wait_for_line "^RENDER at (0, 0) $PLACED$" 30
expect_place "0,0 $WANT"

wait_until_responsive
expect_clean_exit_on_sigterm
expect_no_sanitizer_report
echo "small display: ok"
