#!/usr/bin/env bash
# Starts the NUVIX program on the current X display as `nohup NUVIX &` does, with SIGHUP ignored: a
# SIGHUP (the terminal closed) leaves it running, its run loop still takes a key afterwards, and a
# SIGTERM then ends it the clean way (status 0).
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../support/programTest.sh"
begin_program_test "$1"

nohup "$APP" >"$OUT" 2>&1 &
PID=$!
wait_for_control_window "$NAME" "^Output first frame$"
[ -n "$(window_id RENDER)" ] || fail "no RENDER window"
wait_until_responsive
kill -HUP "$PID"
# A key taken after the signal: the loop went on instead of quitting.
wait_until_responsive
kill -TERM "$PID"
expect_clean_exit_after SIGTERM
grep -q "quit requested" "$OUT" && fail "the quit watchdog ended the program"
echo "ok"
