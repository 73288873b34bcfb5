#!/usr/bin/env bash
# Runs the NUVIX program on an X server of the test's own, recording kicks from a PulseAudio server of
# the test's own, with the automatic modes and the frame server on, and ends that X server under it:
# killed outright, or terminated (the server then closes its clients' connections first). Every run
# ends the program with status 1, never a signal, after the one line "the display :N went away:
# ending", with the frame server's object withdrawn and presets.xml as it was. Prints the time from
# the X server's end to the program's.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../support/programTest.sh"
exec_python_test "$1" <<'EOF'
import atexit, math, os, signal, struct, subprocess, sys, time, wave

import programRun
from programRun import click, window

program = programRun.Run(sys.argv[1], "nuvix-display-lost.")
out, fail, wait_for = program.out, program.fail, program.wait_for
bundle = os.path.dirname(os.path.dirname(os.path.dirname(program.app)))
server = programRun.PulseServer(program)

# A saved show: one colour bank and one preset in the strip.
settings = os.path.join(bundle, "presets.xml")
with open(settings, "w") as f:
    f.write("<COLORS>\n    <BANK>\n        <COLOR1>16711680</COLOR1>\n    </BANK>\n</COLORS>\n"
            "<PRESETS>\n    <PS>\n        <NAME>WAV01</NAME>\n        <ACTIVE>1</ACTIVE>\n    </PS>\n</PRESETS>\n")
with open(settings, "rb") as f:
    saved = f.read()
saved_time = os.stat(settings).st_mtime_ns

# Kicks at 120 bpm (a falling 60 Hz tone every 0.5 s), played into the sink over and over.
kicks = os.path.join(program.work, "kicks.wav")
with wave.open(kicks, "wb") as w:
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(44100)
    beat = [int(20000 * math.exp(-i / 2000.0) * math.sin(2 * math.pi * 60 * i / 44100)) if i < 8000 else 0
            for i in range(22050)]
    w.writeframes(struct.pack("<%dh" % len(beat), *beat) * 16)
player = subprocess.Popen(["sh", "-c", 'while paplay "$0"; do :; done', kicks], env=server.env,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
atexit.register(player.kill)


for how in (signal.SIGKILL, signal.SIGTERM, signal.SIGKILL):
    x, display = programRun.x_server(program)
    env = server.client_env(dict(os.environ, DISPLAY=display))
    program.start(env)
    wait_for("start-up", 120,
             lambda: b"Output first frame" in out and window("RENDER", env) and window(program.name, env))
    wait_for("recording from the sound server", 30, server.recording)
    cid = window(program.name, env)
    for y in (131, 160, 189, 218, 247):  # the five automatic modes of the control tab
        click(cid, 54, y, env)
    click(cid, 470, 36, env)   # the options tab
    click(cid, 244, 354, env)  # "syphon run"
    wait_for("published frame", 30, lambda: program.frame_counter() is not None)

    x.send_signal(how)
    x.wait()
    gone = time.time()
    try:
        status = program.proc.wait(timeout=60)
    except subprocess.TimeoutExpired:
        fail("still running 60 s after the X server %s ended (%s)" % (display, how.name))
    took = time.time() - gone
    program.reader.join(10)
    if how == signal.SIGKILL:
        programRun.remove_x_leftovers(display)
    print("X server %s ended by %s: the program ended %.2f s later, status %d" % (display, how.name, took, status))
    if status < 0:
        fail("the program ended by signal %s" % signal.Signals(-status).name)
    if status != 1:
        fail("exit status %d after the display went away" % status)
    line = ("the display %s went away: ending\n" % display).encode()
    if bytes(out).count(line) != 1:
        fail("the line %r was not said once" % line)
    # The watchdog's bound is 2 s; the rest is room for a busy machine.
    if took > 20:
        fail("the program took %.1f s to end after its display went away" % took)
    if program.frame_counter() is not None:
        fail("the frame server's object was left behind")
    with open(settings, "rb") as f:
        if f.read() != saved or os.stat(settings).st_mtime_ns != saved_time:
            fail("presets.xml changed")
print("ok")
EOF
