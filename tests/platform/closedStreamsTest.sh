#!/usr/bin/env bash
# Starts NUVIX and then the updater on the current X display with standard output and standard error
# closed (`>&- 2>&-`, as a launcher or a script that gives them no output does): each runs with both
# descriptors on /dev/null. NUVIX shows its two windows and Ctrl+Q in RENDER ends it with status 0;
# the updater shows its window, updates the bundle given on its command line and ends with status 0
# on SIGTERM.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../support/programTest.sh"
# The programs print nothing anywhere: a failure has no output to show.
begin_program_test "$1"
UPDATER="$2"

# Waits up to 120 s for a top-level window titled by each argument; fail() if the program ends first.
wait_for_windows() {
    local title missing
    for _ in $(seq 1 600); do
        missing=""
        for title in "$@"; do
            [ -n "$(window_id "$title")" ] || missing="$title"
        done
        [ -z "$missing" ] && return 0
        kill -0 "$PID" 2>/dev/null || fail "the program ended early"
        sleep 0.2
    done
    fail "no window \"$missing\" within 120 s"
}

# The program's standard output and error lead to /dev/null.
expect_streams_on_null() {
    local fd
    for fd in 1 2; do
        [ "$(readlink "/proc/$PID/fd/$fd")" = /dev/null ] ||
            fail "descriptor $fd leads to $(readlink "/proc/$PID/fd/$fd"), not /dev/null"
    done
}

"$APP" >&- 2>&- &
PID=$!
wait_for_windows "$NAME" RENDER
expect_streams_on_null
# Until the program ends: a key sent while RENDER is still being mapped may find no window to go to.
for _ in $(seq 1 12); do
    rid="$(window_id RENDER)"
    [ -n "$rid" ] && xdotool windowfocus --sync "$rid" 2>/dev/null && xdotool key ctrl+q
    for _ in $(seq 1 50); do
        kill -0 "$PID" 2>/dev/null || break 2
        sleep 0.1
    done
done
expect_clean_exit_after "Ctrl+Q"

scratch_dir WORK
cp -a "$(dirname "$(dirname "$(dirname "$UPDATER")")")" "$WORK/NUVIX-UPDATER.app"
mkdir -p "$WORK/Target.app/Contents/MacOS"
printf 'old executable' >"$WORK/Target.app/Contents/MacOS/NUVIX"
chmod 755 "$WORK/Target.app/Contents/MacOS/NUVIX"
"$WORK/NUVIX-UPDATER.app/Contents/MacOS/NUVIX-UPDATER" "$WORK/Target.app" >&- 2>&- &
PID=$!
wait_for_windows NUVIX-UPDATER
expect_streams_on_null
for _ in $(seq 1 600); do
    cmp -s "$WORK/NUVIX-UPDATER.app/Contents/Update/NUVIX" "$WORK/Target.app/Contents/MacOS/NUVIX" && break
    kill -0 "$PID" 2>/dev/null || fail "the updater ended early"
    sleep 0.1
done
cmp -s "$WORK/NUVIX-UPDATER.app/Contents/Update/NUVIX" "$WORK/Target.app/Contents/MacOS/NUVIX" ||
    fail "the updater did not update the bundle within 60 s"
expect_clean_exit_on_sigterm
echo "ok"
