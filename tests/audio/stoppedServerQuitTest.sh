#!/usr/bin/env bash
# Runs the NUVIX program on the current X display recording from a PulseAudio server of the test's
# own (own runtime folder and home, a null sink whose monitor is the default source). The server is
# stopped with SIGSTOP: the input is said lost, and while it is tried again (against the stopped
# server) Ctrl+Q in RENDER ends the program with status 0, well within the quit watchdog's bounds
# (2 s for a stuck frame, then 5 s for a stuck shut-down), where a shut-down waiting for the input
# watch inside the audio library would take until the server answers. Prints the time from Ctrl+Q to
# the end.
set -u
PY=python3
[ -x /usr/bin/python3 ] && PY=/usr/bin/python3
SUPPORT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../support" && pwd)"
PYTHONPATH="$SUPPORT" PYTHONDONTWRITEBYTECODE=1 exec "$PY" - "$1" <<'EOF'
import atexit, os, shutil, signal, subprocess, sys, threading, time

import programRun
from programRun import window

program = programRun.Run(sys.argv[1], "nuvix-pulse-quit.")
app, work, out, fail, wait_for = program.app, program.work, program.out, program.fail, program.wait_for
server = None


def end_server():
    if server and server.poll() is None:
        server.send_signal(signal.SIGCONT)
        server.kill()
        server.wait()


atexit.register(end_server)


for tool in ("pulseaudio", "pactl"):
    if not shutil.which(tool):
        fail("%s is needed (scripts/install-deps.sh installs it)" % tool)
run, home = os.path.join(work, "run"), os.path.join(work, "home")
os.makedirs(run)
os.makedirs(home)
socket = os.path.join(run, "native")
with open(os.path.join(work, "server.pa"), "w") as f:
    f.write("load-module module-null-sink sink_name=nuvix_null\n"
            "load-module module-native-protocol-unix socket=%s auth-anonymous=1\n"
            "set-default-source nuvix_null.monitor\n" % socket)
env = dict(os.environ, XDG_RUNTIME_DIR=run, HOME=home, PULSE_SERVER="unix:" + socket)
server = subprocess.Popen(["pulseaudio", "-n", "-F", os.path.join(work, "server.pa"), "--exit-idle-time=-1",
                           "--daemonize=no"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
wait_for("sound server", 30, lambda: subprocess.run(["pactl", "info"], env=env, capture_output=True).returncode == 0)

r, w = os.pipe()
program.proc = subprocess.Popen([app], stdout=w, stderr=w, stdin=subprocess.DEVNULL,
                                env=dict(os.environ, PULSE_SERVER="unix:" + socket))
os.close(w)


def reader():
    while True:
        chunk = os.read(r, 65536)
        if not chunk:
            return
        out.extend(chunk)


threading.Thread(target=reader, daemon=True).start()


def recording():
    listing = subprocess.run(["pactl", "list", "short", "source-outputs"], env=env, capture_output=True, text=True)
    return listing.stdout.strip() != ""


wait_for("start-up", 120, lambda: b"Output first frame" in out and window("RENDER"))
wait_for("recording from the server", 30, recording)
server.send_signal(signal.SIGSTOP)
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
