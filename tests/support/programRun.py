"""What the program tests written in Python share: a copy of the bundle in a folder of its own (so
nothing lands in the build), one run of the program there (its process and everything it printed),
the failure that shows that output, the wait for a condition, the top-level windows by title, and a
PulseAudio server of the test's own to record from."""
import atexit
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time

# Start-up lines left out of the output a failure shows.
_QUIET = ("ALSA lib", "Preset init ok", "resize", "init")


class Run:
    """The program at path (inside its bundle), copied with its bundle into a fresh folder."""

    def __init__(self, path, prefix):
        self.bundle = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(path))))
        self.work = tempfile.mkdtemp(prefix=prefix)
        atexit.register(shutil.rmtree, self.work, True)
        copy = os.path.join(self.work, os.path.basename(self.bundle))
        shutil.copytree(self.bundle, copy, symlinks=True)
        self.app = os.path.join(copy, os.path.relpath(os.path.abspath(path), self.bundle))
        # The bundle's name, which the control window carries as its title.
        self.name = os.path.basename(self.bundle)[:-len(".app")]
        self.proc = None
        self.reader = None
        self.out = bytearray()
        # Cleared, the reader stops taking the program's output, as a terminal sent Ctrl+S does.
        self.reading = threading.Event()
        self.reading.set()

    def fail(self, why):
        print("FAIL: " + why)
        print("--- program output ---")
        text = bytes(self.out).decode("utf-8", "replace").splitlines()
        print("\n".join(l for l in text if not l.startswith(_QUIET))[-3000:])
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
        sys.exit(1)

    def start(self, env=None):
        """Starts the program with its standard output and error into self.out (emptied first); once
        the program has ended, self.reader ends when it has read everything."""
        self.out.clear()
        r, w = os.pipe()
        self.proc = subprocess.Popen([self.app], stdout=w, stderr=w, stdin=subprocess.DEVNULL, env=env)
        os.close(w)

        def read():
            while True:
                self.reading.wait()
                chunk = os.read(r, 65536)
                if not chunk:
                    os.close(r)
                    return
                self.out.extend(chunk)

        self.reader = threading.Thread(target=read, daemon=True)
        self.reader.start()

    def frame_counter(self):
        """The published frame counter of this run's frame server (None while there is none)."""
        for f in os.listdir("/dev/shm"):
            if not f.startswith(self.name + " Out"):
                continue
            try:
                with open(os.path.join("/dev/shm", f), "rb") as shm:
                    header = shm.read(32)
            except OSError:
                continue
            if len(header) == 32 and struct.unpack_from("=I", header, 24)[0] == self.proc.pid:
                return struct.unpack_from("=Q", header, 16)[0]
        return None

    def wait_for(self, what, seconds, done):
        """Until done() holds; fails when the program ends first or seconds go by."""
        end = time.time() + seconds
        while time.time() < end:
            if done():
                return
            if self.proc and self.proc.poll() is not None:
                self.fail("the program ended early")
            time.sleep(0.1)
        self.fail("no %s within %d s" % (what, seconds))


def x_server(run, screen="1920x1080x24"):
    """An Xvfb of the test's own on a free display number, ended when the test ends: its process and
    its display's name (":N"). run.fail is called when it does not start."""
    r, w = os.pipe()
    x = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", screen, "-nolisten", "tcp"],
                         pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    atexit.register(x.kill)
    os.close(w)
    with os.fdopen(r) as f:
        number = f.readline().strip()
    if not number:
        run.fail("the X server did not start")
    return x, ":" + number


def remove_x_leftovers(display):
    """What an X server killed outright leaves behind for its display (":N"): its lock and socket."""
    for left in ("/tmp/.X%s-lock" % display[1:], "/tmp/.X11-unix/X%s" % display[1:]):
        if os.path.exists(left):
            os.remove(left)


def click(wid, x, y, env=None):
    """A click at (x, y) of the window wid: the pointer first, with time for a control frame to see
    it, then the press, with time for a frame to take it."""
    subprocess.run(["xdotool", "mousemove", "--window", wid, str(x), str(y)], env=env, check=False)
    time.sleep(0.3)
    subprocess.run(["xdotool", "click", "1"], env=env, check=False)
    time.sleep(0.5)


def window(title, env=None):
    """The id of the top-level window titled title (on the display env names), or None."""
    listing = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True, env=env).stdout
    for line in listing.splitlines():
        if ('"%s": (' % title) in line:
            return line.split()[0]
    return None


class PulseServer:
    """A PulseAudio server in the foreground with its own runtime folder and home under work: a null
    sink whose monitor is the default source, reached through an anonymous socket. env is the
    environment for its tools (pactl, paplay); client_env() that for a program recording from it.
    run.fail is called when it does not come up; it is ended when the test ends."""

    def __init__(self, run):
        for tool in ("pulseaudio", "pactl"):
            if not shutil.which(tool):
                run.fail("%s is needed (scripts/install-deps.sh installs it)" % tool)
        runtime, home = os.path.join(run.work, "run"), os.path.join(run.work, "home")
        os.makedirs(runtime)
        os.makedirs(home)
        self.socket = os.path.join(runtime, "native")
        script = os.path.join(run.work, "server.pa")
        with open(script, "w") as f:
            f.write("load-module module-null-sink sink_name=nuvix_null\n"
                    "load-module module-native-protocol-unix socket=%s auth-anonymous=1\n"
                    "set-default-source nuvix_null.monitor\n" % self.socket)
        self.env = dict(os.environ, XDG_RUNTIME_DIR=runtime, HOME=home, PULSE_SERVER="unix:" + self.socket)
        self.proc = subprocess.Popen(["pulseaudio", "-n", "-F", script, "--exit-idle-time=-1", "--daemonize=no"],
                                     env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        atexit.register(self.end)
        run.wait_for("sound server", 30, lambda: self.pactl("info").returncode == 0)

    def pactl(self, *args):
        return subprocess.run(["pactl"] + list(args), env=self.env, capture_output=True, text=True)

    def client_env(self, env=None):
        return dict(env if env is not None else os.environ, PULSE_SERVER="unix:" + self.socket)

    def recording(self):
        """Whether a program records from the server now."""
        return self.pactl("list", "short", "source-outputs").stdout.strip() != ""

    def end(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGCONT)
            self.proc.kill()
            self.proc.wait()
