#!/usr/bin/env bash
# The quit shortcut on a French (AZERTY) keyboard, on an X display of the test's own set to that
# layout before the program starts: Ctrl+A, typed as the layout types it (xdotool finds the key by
# its character: the one in the US "Q" place), leaves the program running in either window; Ctrl+Q
# (the key in the US "A" place) ends it with status 0.
set -u
if [ -z "${NUVIX_LAYOUT_DISPLAY:-}" ]; then
    NUVIX_LAYOUT_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" bash "$0" "$@"
fi
. "$(dirname "${BASH_SOURCE[0]}")/../support/programTest.sh"
begin_program_test "$1"
setxkbmap fr || fail "setxkbmap fr failed"
[ "$(setxkbmap -query | awk '/^layout:/ {print $2}')" = fr ] || fail "the layout is not fr"

start_with_control_window "^Output first frame$"
RID="$(window_id RENDER)"
for id in "$RID" "$CID"; do
    xdotool windowfocus --sync "$id"
    xdotool key ctrl+a
done
# Each round is a 'p' in RENDER and its line: a quit asked for by a Ctrl+A before ends the program
# before the second round's key is read.
wait_until_responsive
wait_until_responsive
xdotool windowfocus --sync "$CID"
xdotool key ctrl+q
expect_clean_exit_after "Ctrl+Q in the control window"
echo ok
