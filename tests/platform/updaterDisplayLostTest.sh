#!/usr/bin/env bash
# Runs NUVIX-UPDATER on an X server of the test's own and takes the display from under it: the server
# killed outright, the server terminated (it closes its clients' connections first), and the
# updater's connection closed by xkill with the server left running. Each run ends with status 1,
# never a signal, after the updater's own line, said once ("the display :N went away: ending", or
# "the connection to the display :N was closed: ending" after xkill), and without Xlib's text.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../support/programTest.sh"
exec_python_test "$1" <<'EOF'
import os, signal, subprocess, sys

import programRun
from programRun import window

program = programRun.Run(sys.argv[1], "nuvix-updater-display-lost.")
out, fail, wait_for = program.out, program.fail, program.wait_for

for how in ("SIGKILL", "SIGTERM", "xkill"):
    x, display = programRun.x_server(program, "1280x1024x24")
    env = dict(os.environ, DISPLAY=display)
    program.start(env)
    wait_for("the updater's window", 60, lambda: window(program.name, env))
    if how == "xkill":
        subprocess.run(["xkill", "-id", window(program.name, env)], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=False)
        line = "the connection to the display %s was closed: ending" % display
    else:
        x.send_signal(getattr(signal, how))
        x.wait()
        line = "the display %s went away: ending" % display
    try:
        status = program.proc.wait(timeout=60)
    except subprocess.TimeoutExpired:
        fail("still running 60 s after %s" % how)
    program.reader.join(10)
    x.kill()
    x.wait()
    programRun.remove_x_leftovers(display)
    text = bytes(out).decode("utf-8", "replace")
    print("%s: status %d, %r" % (how, status, text.strip().splitlines()[-1:]))
    if status < 0:
        fail("the updater ended by signal %s" % signal.Signals(-status).name)
    if status != 1:
        fail("exit status %d after %s" % (status, how))
    if text.splitlines().count(line) != 1:
        fail("the line %r was not said once" % line)
    if "X connection to" in text or "X Error of failed request" in text:
        fail("Xlib's own text was said")
print("ok")
EOF
