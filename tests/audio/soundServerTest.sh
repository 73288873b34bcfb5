#!/usr/bin/env bash
# Runs the NUVIX program on the current X display recording from each sound server a desktop runs:
# a PulseAudio server and a PipeWire session (pipewire, wireplumber and pipewire-pulse on a session
# bus of their own), each of the test's own, with a null sink whose monitor is the default source.
# On each: the start says once which input it opened; for 10 s with nothing changing, one recording
# stream the whole time and no line about the input; the recorded sink unloaded while another is
# there: the move to the other one said once, and once it is back, the return said once and the
# stream reading it again; the server restarted: the loss and the return said once each, and one
# stream again. Prints what it counted on each server.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../support/programTest.sh"
exec_python_test "$1" <<'PYEOF'
import sys, time

import programRun
from programRun import window

# Each server, and how it describes the null sink's monitor and that of a sink described "Other".
SERVERS = [
    (programRun.PulseServer, "Monitor of Null Output", "Monitor of Other"),
    (programRun.PipeWireServer, "Monitor of nuvix_null Audio/Sink sink", "Monitor of Other"),
]
# Every line the program says about its input after the start.
INPUT_LINES = (b"No audio input", b"Audio input back: ", b"Audio input read from ")


def sink_module(server, sink):
    """The index of the module that loaded the null sink of that name, or None."""
    for line in server.pactl("list", "short", "modules").stdout.splitlines():
        fields = line.split("\t")
        if len(fields) > 2 and fields[1] == "module-null-sink" and "sink_name=%s" % sink in fields[2].split():
            return fields[0]
    return None


for kind, null, other in SERVERS:
    program = programRun.Run(sys.argv[1], "nuvix-sound-server.")
    server = kind(program)
    out = program.out

    def fail(why):
        program.fail("%s: %s" % (server.name, why))

    def wait_for(what, seconds, done):
        program.wait_for("%s on %s" % (what, server.name), seconds, done)

    def count(line, since):
        return bytes(out[since:]).count(line)

    def reads(source):
        """Whether the program has one recording, and it reads the source named source."""
        found = server.recordings(program.proc.pid)
        return len(found) == 1 and found[0][1] == source

    program.start(server.client_env())
    opened = ("Audio input: %s\n" % null).encode()
    wait_for("start-up", 120,
             lambda: b"Output first frame" in out and window("RENDER") and window(program.name) and opened in out)
    wait_for("the recording", 30, lambda: reads("nuvix_null.monitor"))
    # The frame server on ("syphon run" on the options tab), so frames can be counted.
    programRun.click(window(program.name), 470, 36)
    programRun.click(window(program.name), 244, 354)
    wait_for("a published frame", 30, lambda: program.frame_counter() is not None)

    # Nothing changes for at least 10 s and 60 frames (five checks of the source read, on a machine
    # that draws at least 6 frames a second).
    since, began, frames = len(out), time.time(), program.frame_counter()
    streams = set()
    most = 0
    while time.time() - began < 10 or program.frame_counter() < frames + 60:
        if time.time() - began > 120:
            fail("fewer than 60 frames drawn in 120 s")
        found = server.recordings(program.proc.pid)
        most = max(most, len(found))
        streams |= {index for index, _ in found}
        time.sleep(0.25)
    steady = time.time() - began
    lines = sum(count(l, since) for l in INPUT_LINES)
    print("%s, %.1f s steady: %d recording streams, %d input lines" % (server.name, steady, len(streams), lines))
    if len(streams) != 1 or most != 1:
        fail("%d recording streams over %.1f s (%d at once), expected one" % (len(streams), steady, most))
    if lines:
        fail("%d lines about an unchanged input" % lines)

    # The recorded sink goes while another is there, and comes back.
    since = len(out)
    loaded = server.pactl("load-module", "module-null-sink", "sink_name=nuvix_other",
                          "sink_properties=device.description=Other")
    if loaded.returncode != 0:
        fail("the other sink did not load: " + loaded.stderr)
    wait_for("the other sink's monitor", 30,
             lambda: "nuvix_other.monitor" in server.pactl("list", "short", "sources").stdout)
    if server.pactl("unload-module", sink_module(server, "nuvix_null") or "none").returncode != 0:
        fail("the null sink could not be unloaded")
    moved = ("Audio input read from %s while %s is not there; back to it when it returns\n" % (other, null)).encode()
    wait_for("the move said", 60, lambda: moved in out)
    if server.pactl("load-module", "module-null-sink", "sink_name=nuvix_null").returncode != 0:
        fail("the null sink did not load again")
    back = ("Audio input back: %s\n" % null).encode()
    wait_for("the return said", 60, lambda: back in out)
    wait_for("the recording back on the null sink's monitor", 30, lambda: reads("nuvix_null.monitor"))
    said = (count(moved, since), count(back, since), count(b"No audio input", since))
    print("%s, recorded sink unloaded and back: %d move lines, %d return lines, %d loss lines" % ((server.name,) + said))
    if said != (1, 1, 0):
        fail("%d move, %d return and %d loss lines, expected 1, 1 and 0" % said)
    server.pactl("unload-module", sink_module(server, "nuvix_other") or "none")

    # The server restarted.
    since = len(out)
    server.restart()
    lost = ("No audio input: %s lost (" % null).encode()
    wait_for("the loss said", 60, lambda: lost in out)
    wait_for("the return said", 60, lambda: back in out[since:])
    wait_for("the recording back", 30, lambda: reads("nuvix_null.monitor"))
    said = (count(lost, since), count(back, since), count(b"No audio input", since), count(b"Audio input read from", since))
    print("%s, restarted: %d loss lines, %d return lines, %d other loss lines, %d move lines" %
          ((server.name, said[0], said[1], said[2] - said[0], said[3])))
    if said != (1, 1, 1, 0):
        fail("%d loss, %d return, %d input lines in all and %d move lines, expected 1, 1, 1 and 0" % said)
    if count(opened, 0) != 1:
        fail("the opened input said %d times" % count(opened, 0))

    program.proc.terminate()
    try:
        status = program.proc.wait(timeout=60)
    except Exception:
        fail("still running 60 s after SIGTERM")
    if status != 0:
        fail("exit status %d after SIGTERM" % status)
    if isinstance(server, programRun.PipeWireServer):
        server.end_bus()
    else:
        server.end()
print("ok")
PYEOF
