#!/usr/bin/env bash
# Another program destroys one of NUVIX's windows (XDestroyWindow through python3-xlib), RENDER in one
# run and the control window in the next, then xkill closes the program's connection to the display,
# which stays: each run ends with status 1 and the program's own line (naming the window, or saying
# that the connection was closed), never a signal, and without Xlib's own text.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../support/programTest.sh"
exec_python_test "$1" <<'EOF'
import os, re, signal, subprocess, sys

from Xlib import display as xdisplay

import programRun
from programRun import window

program = programRun.Run(sys.argv[1], "nuvix-window-lost.")
out, fail, wait_for = program.out, program.fail, program.wait_for

for title, blow in (("RENDER", "destroy"), (program.name, "destroy"), ("RENDER", "xkill")):
    program.start()
    wait_for("start-up", 120,
             lambda: b"Output first frame" in out and window("RENDER") and window(program.name))
    wid = int(window(title), 16)
    if blow == "xkill":
        subprocess.run(["xkill", "-id", hex(wid)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       check=False)
        line = "the connection to the display %s was closed: ending" % os.environ["DISPLAY"]
    else:
        other = xdisplay.Display()
        other.create_resource_object("window", wid).destroy()
        other.sync()
        other.close()
        line = 'the window "%s" (X window 0x%x) was destroyed by another program: ending' % (title, wid)
    try:
        status = program.proc.wait(timeout=60)
    except subprocess.TimeoutExpired:
        fail("still running 60 s after %s on %s" % (blow, title))
    program.reader.join(10)
    text = bytes(out).decode("utf-8", "replace")
    if status < 0:
        fail("the program ended by signal %s" % signal.Signals(-status).name)
    if status != 1:
        fail("exit status %d after %s on %s" % (status, blow, title))
    if text.splitlines().count(line) != 1:
        fail("the line %r was not said once" % line)
    if "X Error of failed request" in text or re.search(r"X connection to .* broken", text):
        fail("Xlib's own text was said")
    print("%s on %s: status %d, %r" % (blow, title, status, line))
print("ok")
EOF
