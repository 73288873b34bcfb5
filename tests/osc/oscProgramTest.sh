#!/usr/bin/env bash
# Runs the NUVIX program on the current X display with OSC switched on for loopback ports,
# drives it with Debian's oscsend and checks, with oscdump as the controller, that the controls
# change the program and that its feedback comes back.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../support/programTest.sh"
begin_program_test "$1"
scratch_file DUMP
DUMP_PID=""
trap '[ -n "$DUMP_PID" ] && kill -TERM "$DUMP_PID" 2>/dev/null; end_program_test' EXIT
fail() {
    report_failure "$@"
    echo "--- controller received ---"; tail -40 "$DUMP"
    exit 1
}
# The system interpreter: a version manager's shim costs seconds a start on a loaded machine.
PY=python3
[ -x /usr/bin/python3 ] && PY=/usr/bin/python3
free_port() { "$PY" -c 'import socket; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
RECEIVE="$(free_port)"
SEND="$(free_port)"

stdbuf -oL oscdump -L "$SEND" >"$DUMP" 2>&1 &
DUMP_PID=$!
NUVIX_OSC_SETTINGS="$RECEIVE $SEND 127.000.0.1" start_program

# Each wait lasts until what it waits for happens, however busy the machine; only the test's budget
# bounds them, kept below the 240 s after which ctest ends the test, so a failure still says what
# was missing.
DEADLINE=$((SECONDS + 210))
wait_for() { # file pattern [count]: until the file holds count (1 unless given) lines matching
    while [ "$(grep -c -- "$2" "$1")" -lt "${3:-1}" ]; do
        kill -0 "$PID" 2>/dev/null || fail "the program ended early"
        [ "$SECONDS" -lt "$DEADLINE" ] || return 1
        sleep 0.2
    done
}
wait_for "$OUT" "^change OSC params\|^OSC setup failed\|^OSC not set up" || fail "OSC said nothing"
grep -q "^change OSC params" "$OUT" || fail "OSC was not switched on"
# Switching on tells the controller the live values once.
wait_for "$DUMP" "/nuvix/value8 ff 0.000000 0.000000" || fail "no amounts after switch-on"
grep -q "/nuvix/par1 f 0.000000" "$DUMP" || fail "no par1 after switch-on"

# Every datagram leaves from one CPU: loopback datagrams sent from two CPUs can overtake each other,
# and a press must reach the program before its release.
CPU="$("$PY" -c 'import os; print(min(os.sched_getaffinity(0)))')"
send() { taskset -c "$CPU" oscsend 127.0.0.1 "$RECEIVE" "$@"; }
# Waits until the program has applied what was sent before: an amount a quarter above a whole
# number on rotary 8 (a new number each time) comes back truncated, in a frame after it was applied.
BARRIERS=0
drained() {
    BARRIERS=$((BARRIERS + 1))
    send /nuvix2/rotary8 f "$BARRIERS.25"
    wait_for "$DUMP" "/nuvix2/value8 ff $BARRIERS.000000 $BARRIERS.000000" || fail "$1 was not drained"
}
# An effect amount from the effects layout comes back truncated to both layouts.
send /nuvix2/rotary3 f 37.5
wait_for "$DUMP" "/nuvix2/value3 ff 37.000000 37.000000" || fail "no rotary feedback"
grep -q "/nuvix/rotary3 f 37.000000" "$DUMP" || fail "rotary feedback missing on the main layout"
# par1 beyond the range is applied clamped; the program answers with its value.
send /nuvix/par1 f 250
wait_for "$DUMP" "/nuvix/par1 f 100.000000" || fail "par1 was not applied"
send /nuvix/par1 s 100
# The column pad of the current preset raises the preset mod through the key handler: released
# once it has (a press and its release drained in one frame fire nothing).
BEFORE="$(grep -c '^Preset Mod : ' "$OUT")"
send /nuvix/mod1 f 1
wait_for "$OUT" '^Preset Mod : ' $((BEFORE + 1)) || fail "the column pad did not reach the preset mod"
send /nuvix/mod1 f 0
# An automatic mode from the automatic-modes layout, pressed and, once drained, released.
send /nuvix3/shiftauto f 1
drained "the automatic-mode press"
send /nuvix3/shiftauto f 0
wait_for "$DUMP" "/nuvix3/shiftauto f 0.800000" || fail "no automatic-mode feedback"
# Two blob sizes of 2^31 - 1 in one message, alone and inside a bundle: dropped, counted, not parsed
# (the first refusals of a burst are said in whole lines, the later ones as a count).
"$PY" -c "
import socket, struct
p = lambda b: b + b'\0' * (4 - len(b) % 4)
crasher = p(b'/nuvix/par1') + p(b',bb') + struct.pack('>II', 0x7fffffff, 0x7fffffff)
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.sendto(crasher, ('127.0.0.1', $RECEIVE))
s.sendto(b'#bundle\0' + struct.pack('>QI', 1, len(crasher)) + crasher, ('127.0.0.1', $RECEIVE))"
wait_for "$OUT" "that is not OSC (blob argument 1 at byte 36 of 2147483647 bytes" || fail "the bundled crasher was not dropped"
grep -q "that is not OSC (blob argument 1 at byte 16 of 2147483647 bytes" "$OUT" || fail "the crasher was not dropped"
# Garbage does not stop the receive thread.
"$PY" -c "
import os, socket
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
for _ in range(30):
    s.sendto(os.urandom(100), ('127.0.0.1', $RECEIVE))"
# A whole amount is applied and not echoed: the barrier's answer, which carries all eight amounts,
# is the first to tell it.
send /nuvix/rotary5 f -12
drained "the amount after the garbage"
[ "$(grep -c "/nuvix2/rotary5 f -12.000000" "$DUMP")" -eq 1 ] || fail "a whole amount was echoed"
send /nuvix/rotary5 f -12.25
wait_for "$DUMP" "/nuvix2/rotary5 f -12.000000" 2 || fail "an amount that is not whole was not echoed"
# 32 refusals: three whole lines, the rest in the count said within 5 s of the first.
wait_for "$OUT" "dropped 29 more datagrams that are not OSC; 32 malformed datagrams dropped so far" ||
    fail "the refusals were not counted"
[ "$(grep -c "that is not OSC (" "$OUT")" -eq 3 ] || fail "more than three whole lines of refusals"

expect_clean_exit_on_sigterm
echo "osc program: ok"
