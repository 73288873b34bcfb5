#!/usr/bin/env bash
# Runs the NUVIX program on the current X display with its output stopped, once into a terminal (a
# pty) sent Ctrl+S, once into a pipe whose reader stopped reading and which is full: with the frame
# server on, keys pressed in RENDER print a line each, and the published frame counter goes on
# advancing while the output takes nothing. The output resumed (Ctrl+Q in the terminal, the reader
# reading again), every line printed meanwhile arrives in order; stopped again, Ctrl+Q in RENDER
# ends the program with status 0 and the frame server's object is withdrawn.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../support/programTest.sh"
exec_python_test "$1" <<'EOF'
import os, select, subprocess, sys, termios, threading, time

import programRun
from programRun import click, window

program = programRun.Run(sys.argv[1], "nuvix-bundle.")
name = program.name
app, out, fail, wait_for = program.app, program.out, program.fail, program.wait_for
frame_counter = program.frame_counter


def key(wid, keys):
    subprocess.run(["xdotool", "windowfocus", wid], check=False)
    subprocess.run(["xdotool", "key"] + keys, check=False)


def lines(text):
    return bytes(out).count(text)


class Terminal:
    """A pty with default termios: Ctrl+S and Ctrl+Q typed into it stop and resume its output."""
    kind = "a terminal sent Ctrl+S"

    def __init__(self):
        self.master, self.slave = os.openpty()
        assert termios.tcgetattr(self.slave)[0] & termios.IXON

    def target(self):
        return self.slave

    def read(self):
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return
            if not chunk:
                return
            out.extend(chunk)

    def stop(self):
        os.write(self.master, b"\x13")

    def resume(self):
        os.write(self.master, b"\x11")

    def stopped(self):
        return not select.select([], [self.slave], [], 0)[1]


class StoppedPipe:
    """A pipe whose reader stops reading, left full to the last byte through a second opening."""
    kind = "a full pipe whose reader stopped"

    def __init__(self):
        self.r, self.w = os.pipe()
        self.reading = threading.Event()
        self.reading.set()
        self.parked = threading.Event()
        self.filler = os.open("/proc/self/fd/%d" % self.w, os.O_WRONLY | os.O_NONBLOCK)

    def target(self):
        return self.w

    def read(self):
        while True:
            if not self.reading.is_set():
                self.parked.set()
            self.reading.wait()
            self.parked.clear()
            chunk = os.read(self.r, 4096)
            if not chunk:
                return
            out.extend(chunk.replace(b"\0", b""))

    def stop(self):
        # The reader may be inside a read that waits for bytes: one byte wakes it, and it parks
        # before its next read, however busy the machine. Only then is the pipe filled.
        self.reading.clear()
        while not self.parked.wait(0.1):
            try:
                os.write(self.filler, b"\0")
            except BlockingIOError:
                pass
        for size in (4096, 1):
            try:
                while True:
                    os.write(self.filler, b"\0" * size)
            except BlockingIOError:
                pass

    def resume(self):
        self.reading.set()

    def stopped(self):
        return not select.select([], [self.w], [], 0)[1]


for output in (Terminal(), StoppedPipe()):
    out.clear()
    program.proc = subprocess.Popen([app], stdout=output.target(), stderr=output.target(), stdin=subprocess.DEVNULL)
    threading.Thread(target=output.read, daemon=True).start()
    wait_for("start-up", 120, lambda: b"Output first frame" in out and window("RENDER") and window(name))
    cid, rid = window(name), window("RENDER")
    click(cid, 470, 36)   # the options tab
    click(cid, 244, 354)  # "syphon run"
    wait_for("published frame", 30, lambda: frame_counter() is not None)

    output.stop()
    wait_for("stopped output", 10, output.stopped)
    pressed = 0
    start = frame_counter()
    began = time.time()
    # Each key prints "Preset Mod : 1"; the output keeps every one of them.
    while frame_counter() < start + 2 * 120:
        key(rid, ["p"])
        pressed += 1
        if program.proc.poll() is not None:
            fail("the program ended early")
        if time.time() > began + 60:
            fail("%s: the frame counter went from %d to %d in 60 s with %d keys pressed"
                 % (output.kind, start, frame_counter(), pressed))
        time.sleep(0.05)
    took = time.time() - began
    if not output.stopped():
        fail("%s: the output took lines while it should be stopped" % output.kind)
    before = lines(b"Preset Mod : 1")
    output.resume()
    end = time.time() + 30
    while lines(b"Preset Mod : 1") < before + pressed and time.time() < end:
        time.sleep(0.1)
    if lines(b"Preset Mod : 1") != before + pressed or b"dropped while the output" in out:
        fail("%s: %d key lines after the output resumed, %d expected"
             % (output.kind, lines(b"Preset Mod : 1") - before, pressed))
    print("%s: 120 frames in %.1f s with %d key lines held, all said once it resumed" % (output.kind, took, pressed))

    output.stop()
    wait_for("stopped output", 10, output.stopped)
    key(rid, ["p", "p", "p"])
    key(rid, ["ctrl+q"])
    try:
        status = program.proc.wait(timeout=30)
    except subprocess.TimeoutExpired:
        fail("%s: still running 30 s after Ctrl+Q in RENDER" % output.kind)
    if status != 0:
        fail("%s: exit status %d after Ctrl+Q" % (output.kind, status))
    if frame_counter() is not None:
        fail("%s: the frame server's object was left behind" % output.kind)
    output.resume()
print("ok")
EOF
