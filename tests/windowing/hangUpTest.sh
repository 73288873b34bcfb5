#!/usr/bin/env bash
# Starts the NUVIX program on the current X display, checks that the output window "RENDER" lies
# fully on the screen (with the line saying it was moved when its stated place does not fit), then
# sends SIGHUP, as a closed terminal does: exit status 0 and no shared memory left in /dev/shm.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../support/programTest.sh"
begin_program_test "$1"
# Frame server objects written by this run's program (the writer's process id sits at offset 24).
leftovers() {
    for f in "/dev/shm/$NAME Out"*; do
        [ -f "$f" ] && [ "$(od -An -t u4 -j 24 -N 4 "$f" 2>/dev/null | tr -d ' ')" = "$PID" ] && echo "$f"
    done
}
start_program

for _ in $(seq 1 300); do
    [ -n "$(window_id RENDER)" ] && grep -q "Preset init ok" "$OUT" && break
    kill -0 "$PID" 2>/dev/null || fail "the program ended early"
    sleep 0.2
done
[ -n "$(window_id RENDER)" ] || fail "no RENDER window"
sleep 0.5

read -r SW SH < <(screen_size)
read -r X Y W H < <(window_geometry RENDER)
[ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + W)) -le "$SW" ] && [ $((Y + H)) -le "$SH" ] ||
    fail "RENDER at $X,$Y ${W}x$H is not fully on the ${SW}x$SH screen"
# Its stated top-left, (1440, 900) from the bottom-left, fits only on a screen of 2464 by 900 or more.
if [ "$SW" -ge 2464 ] && [ "$SH" -ge 900 ]; then
    [ "$X,$Y" = "1440,$((SH - 900))" ] || fail "RENDER moved to $X,$Y on a screen where it fits"
    grep -q "would lie partly off the displays" "$OUT" && fail "a placement line where none was due"
else
    grep -q "^RENDER at (1440, 900) 1024x768 would lie partly off the displays, placed at ($X, $((SH - Y))) ${W}x$H$" "$OUT" ||
        fail "no placement line for RENDER at $X,$Y ${W}x$H"
fi

wait_until_responsive
kill -HUP "$PID"
expect_clean_exit_after SIGHUP
[ -z "$(leftovers)" ] || fail "shared memory left behind: $(leftovers)"
expect_no_sanitizer_report
echo "ok"
