#!/usr/bin/env bash
# Runs the NUVIX program on the current X display with OSC on loopback ports while a peer sends it
# 100,000 junk datagrams (random bytes, and messages whose address carries a terminal's escape
# sequences): its output grows by at most 1 MB, holds no escape byte, and the next control message is
# applied (its feedback comes back). Then the program's output pipe is left full, as a terminal that
# stopped reading (Ctrl+S, a stalled ssh) leaves it: after another burst a control message is still
# applied, and SIGTERM ends the program the clean way (status 0), not through the quit watchdog.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../support/programTest.sh"
exec_python_test "$1" <<'EOF'
import os, random, signal, socket, struct, subprocess, sys, time

import programRun

program = programRun.Run(sys.argv[1], "nuvix-bundle.")
out, fail = program.out, program.fail


def free_port():
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def osc_string(s):
    b = s.encode("latin-1") + b"\0"
    return b + b"\0" * (-len(b) % 4)


def message(address, tags, *args):
    body = osc_string(address) + osc_string("," + tags)
    for t, a in zip(tags, args):
        body += struct.pack(">f", a) if t == "f" else struct.pack(">d", a)
    return body


receive, send = free_port(), free_port()
controller = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
controller.bind(("127.0.0.1", send))
controller.settimeout(0.05)
peer = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)

program.start(dict(os.environ, NUVIX_OSC_SETTINGS="%d %d 127.000.0.1" % (receive, send)))
proc = program.proc


# Each wait lasts until what it waits for happens, however busy the machine; only the test's budget
# bounds them, kept below the 240 s after which ctest ends the test (and the 30 s given to the
# SIGTERM), so a failure still says what was missing.
deadline = time.monotonic() + 200


def wait_for(*texts):
    """Waits until the output holds one of texts; returns it, or None at the deadline."""
    while time.monotonic() < deadline:
        for text in texts:
            if text in out:
                return text
        if proc.poll() is not None:
            fail("the program ended early")
        time.sleep(0.1)
    return None


def applied(value):
    """Sends rotary 3 a quarter above value until the feedback brings back value (the amount is
    truncated, and only an amount that differs from what was received is sent back)."""
    wanted = osc_string("/nuvix2/value3") + osc_string(",ff") + struct.pack(">ff", value, value)
    while time.monotonic() < deadline:
        peer.sendto(message("/nuvix2/rotary3", "f", value + 0.25), ("127.0.0.1", receive))
        try:
            while True:
                if wanted in controller.recv(65536):
                    return True
        except socket.timeout:
            pass
        if proc.poll() is not None:
            fail("the program ended early")
    return False


rng = random.Random(20261217)
hostile = message("/nuvix/\x1b]0;X\x07\x1b[2J", "d", 2.5)


def burst(n):
    for i in range(n):
        if i % 2:
            peer.sendto(hostile, ("127.0.0.1", receive))
        else:
            peer.sendto(b"#" + bytes(rng.getrandbits(8) for _ in range(rng.randrange(120))), ("127.0.0.1", receive))


said = wait_for(b"change OSC params", b"OSC setup failed", b"OSC not set up")
if said != b"change OSC params":
    fail("OSC was not switched on" if said else "OSC said nothing")
if not wait_for(b"Output first frame") or not applied(11):
    fail("the program does not answer OSC")
time.sleep(1)
before = len(out)
burst(100000)
if not applied(37):
    fail("the control message after the burst was not applied")
# The burst is counted in one line (said at most every 5 s).
if not wait_for(b"more datagrams that are not OSC;"):
    fail("the burst's count was not said")
grown = len(out) - before
print("100,000 junk datagrams added %d bytes of output" % grown)
if grown > 1000000:
    fail("%d bytes of output for the burst" % grown)
if b"\x1b" in out:
    fail("an escape byte reached the output")

# The terminal stops reading: the reader pauses and the pipe is filled to the last byte through a
# second opening of it, the program's standard output (its own non-blocking flag; the program's
# stays blocking).
program.reading.clear()
time.sleep(0.5)
filler = os.open("/proc/%d/fd/1" % proc.pid, os.O_WRONLY | os.O_NONBLOCK)
try:
    while True:
        os.write(filler, b"x" * 4096)
except BlockingIOError:
    pass
try:
    while True:
        os.write(filler, b"x")
except BlockingIOError:
    pass
burst(20000)
if not applied(53):
    fail("with the output full, the control message after a burst was not applied")
proc.send_signal(signal.SIGTERM)
try:
    status = proc.wait(timeout=30)
except subprocess.TimeoutExpired:
    fail("the program did not end within 30 s of SIGTERM")
program.reading.set()
os.close(filler)
time.sleep(0.5)
if status != 0:
    fail("exit status %d after SIGTERM with the output full" % status)
print("ok")
EOF
