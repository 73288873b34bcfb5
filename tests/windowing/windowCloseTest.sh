#!/usr/bin/env bash
# A window manager's close of each window, under openbox on an X display of the test's own: RENDER
# refuses one asked with `wmctrl -c` and one with Alt+F4 (openbox's own binding), stays and goes on
# taking keys, with one line on the console each time and the control window's status line saying
# how to quit; a close of the control window (`wmctrl -c`) ends the program with status 0.
set -u
if [ -z "${NUVIX_CLOSE_DISPLAY:-}" ]; then
    NUVIX_CLOSE_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" bash "$0" "$@"
fi
. "$(dirname "${BASH_SOURCE[0]}")/../support/programTest.sh"
begin_program_test "$1"
READ_TEXT="$2"
trap 'stop_window_manager; end_program_test' EXIT
start_window_manager

start_with_control_window "^Output first frame$"
RID="$(window_id RENDER)"
LINE="RENDER closes with the program: Ctrl+Q quits"
said=0
for how in wmctrl alt+F4; do
    if [ "$how" = wmctrl ]; then
        wmctrl -i -c "$RID"
    else
        xdotool windowfocus --sync "$RID"
        xdotool key alt+F4
    fi
    said=$((said + 1))
    for _ in $(seq 1 300); do
        [ "$(grep -cxF "$LINE" "$OUT")" -ge "$said" ] && break
        kill -0 "$PID" 2>/dev/null || fail "the program ended after $how on RENDER"
        sleep 0.1
    done
    [ "$(grep -cxF "$LINE" "$OUT")" -eq "$said" ] || fail "not one line for $how on RENDER"
    [ "$(window_id RENDER)" = "$RID" ] || fail "RENDER went with $how"
    wait_until_responsive
done
# The control tab's status line says it for 10 s after each refused close, taking turns with any
# other notice (" (1/2)"): each look asks for another close first, so that a look slowed down by a
# busy machine still comes within those 10 s.
scratch_file SHOT .png
SAID=""
for _ in $(seq 1 100); do
    wmctrl -i -c "$RID"
    if import -window "$CID" "$SHOT" 2>/dev/null; then
        SAID="$("$READ_TEXT" "$SHOT" 24 70 DD8888 89)"
        [ "$SAID" = "$LINE" ] || [[ "$SAID" =~ ^"$LINE"\ \([0-9]+/[0-9]+\)$ ]] && break
    fi
    kill -0 "$PID" 2>/dev/null || fail "the program ended after a close of RENDER"
    sleep 0.3
done
[ "$SAID" = "$LINE" ] || [[ "$SAID" =~ ^"$LINE"\ \([0-9]+/[0-9]+\)$ ]] ||
    fail "the status line reads \"$SAID\", expected \"$LINE\""

wmctrl -i -c "$CID"
expect_clean_exit_after "wmctrl -c on the control window"
[ -z "$(window_id RENDER)" ] || fail "RENDER is still shown"
echo ok
