#!/usr/bin/env bash
# Runs the NUVIX program on the current X display recording from a PulseAudio server of the test's
# own (own runtime folder and home, a null sink whose monitor is the default source). The server is
# stopped with SIGSTOP: the input is said lost, and while it is tried again (against the stopped
# server) Ctrl+Q in RENDER ends the program with status 0, well within the quit watchdog's bounds
# (2 s for a stuck frame, then 5 s for a stuck shut-down), where a shut-down waiting for the input
# watch inside the audio library would take until the server answers. Prints the time from Ctrl+Q to
# the end.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../support/programTest.sh"
exec_python_test "$1" <<'EOF'
import signal, subprocess, sys, time

import programRun
from programRun import window

program = programRun.Run(sys.argv[1], "nuvix-pulse-quit.")
fail, wait_for = program.fail, program.wait_for
server = programRun.PulseServer(program)
out = program.out
program.start(server.client_env())
wait_for("start-up", 120, lambda: b"Output first frame" in out and window("RENDER"))
wait_for("recording from the server", 30, server.recording)
server.proc.send_signal(signal.SIGSTOP)
lost = b"No audio input: Monitor of Null Output lost (the sound server does not answer), trying again every 2 s"
wait_for("loss line", 30, lambda: lost in out)
# The first attempt to open it again begins 2 s after the loss; it is under way a moment later.
time.sleep(3)
subprocess.run(["xdotool", "windowfocus", "--sync", window("RENDER")], check=False)
subprocess.run(["xdotool", "key", "ctrl+q"], check=False)
asked = time.time()
try:
    status = program.proc.wait(timeout=60)
except subprocess.TimeoutExpired:
    fail("still running 60 s after Ctrl+Q with the sound server stopped")
took = time.time() - asked
print("Ctrl+Q to exit with the sound server stopped: %.2f s, status %d" % (took, status))
# The watchdog's bounds end it within 7 s; the rest is room for a busy machine.
if took > 20:
    fail("the program took %.1f s to end after Ctrl+Q" % took)
if status != 0:
    fail("exit status %d after Ctrl+Q" % status)
if b"Audio input read from" in out:
    fail("an input was said to be read while the server was stopped")
print("ok")
EOF
