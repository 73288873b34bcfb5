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
    run.fail is called, with the server's log, when it does not come up; it is ended when the test
    ends. restart() ends it and starts it again on the same socket."""

    name = "PulseAudio"

    def __init__(self, run):
        for tool in ("pulseaudio", "pactl"):
            if not shutil.which(tool):
                run.fail("%s is needed (scripts/install-deps.sh installs it)" % tool)
        self.run = run
        runtime, home = os.path.join(run.work, "run"), os.path.join(run.work, "home")
        os.makedirs(runtime)
        os.makedirs(home)
        self.socket = os.path.join(runtime, "native")
        self.script = os.path.join(run.work, "server.pa")
        self.log = os.path.join(run.work, "server.log")
        with open(self.script, "w") as f:
            f.write("load-module module-null-sink sink_name=nuvix_null\n"
                    "load-module module-native-protocol-unix socket=%s auth-anonymous=1\n"
                    "set-default-source nuvix_null.monitor\n" % self.socket)
        self.env = dict(os.environ, XDG_RUNTIME_DIR=runtime, HOME=home, PULSE_SERVER="unix:" + self.socket)
        # A session bus the server cannot reach: on one it could (one started for the X display by
        # dbus-launch's autolaunch, shared by every test on that display) a second server finds its
        # D-Bus name taken and ends.
        self.server_env = dict(self.env, DBUS_SESSION_BUS_ADDRESS="unix:path=" + os.path.join(run.work, "no-bus"))
        self.proc = None
        atexit.register(self.end)
        self.start()

    def start(self):
        with open(self.log, "ab") as log:
            self.proc = subprocess.Popen(["pulseaudio", "-n", "-F", self.script, "--exit-idle-time=-1",
                                          "--daemonize=no"], env=self.server_env, stdout=log, stderr=log)
        self.wait_until_up([self.proc])

    def wait_until_up(self, procs):
        """Until the server answers, for as long as a loaded machine needs; run.fail with the logs when
        one of procs ends first or it never answers."""
        end = time.time() + 120
        while self.pactl("info").returncode != 0:
            ended = [p for p in procs if p.poll() is not None]
            if ended or time.time() > end:
                with open(self.log, "rb") as f:
                    sys.stdout.write("--- sound server log ---\n" + f.read().decode("utf-8", "replace"))
                self.run.fail("the test's %s server %s" % (self.name, "ended as it started" if ended else
                                                          "did not answer within 120 s"))
            time.sleep(0.1)

    def restart(self):
        self.end()
        self.start()

    def pactl(self, *args):
        """pactl's run with those arguments; one that gets no answer in 20 s fails (status 124)."""
        try:
            return subprocess.run(["pactl"] + list(args), env=self.env, capture_output=True, text=True, timeout=20)
        except subprocess.TimeoutExpired:
            return subprocess.CompletedProcess(["pactl"] + list(args), 124, "", "no answer within 20 s")

    def client_env(self, env=None):
        return dict(env if env is not None else os.environ, PULSE_SERVER="unix:" + self.socket)

    def recording(self):
        """Whether a program records from the server now."""
        return self.pactl("list", "short", "source-outputs").stdout.strip() != ""

    def recordings(self, pid):
        """The server's recordings of the process pid: (index, name of the source it reads) each."""
        sources = {}
        for line in self.pactl("list", "short", "sources").stdout.splitlines():
            fields = line.split("\t")
            if len(fields) > 1:
                sources[fields[0]] = fields[1]
        found, index, source = [], None, None
        for line in self.pactl("list", "source-outputs").stdout.splitlines() + ["Source Output #"]:
            line = line.strip()
            if line.startswith("Source Output #"):
                index, source = line[len("Source Output #"):], None
            elif line.startswith("Source: "):
                source = sources.get(line[len("Source: "):], line[len("Source: "):])
            elif line == 'application.process.id = "%d"' % pid:
                found.append((index, source))
        return found

    def described(self, source):
        """The server's description of the source named source."""
        name = None
        for line in self.pactl("list", "sources").stdout.splitlines():
            line = line.strip()
            if line.startswith("Name: "):
                name = line[len("Name: "):]
            elif line.startswith("Description: ") and name == source:
                return line[len("Description: "):]
        self.run.fail("the server has no source %s" % source)

    def end(self):
        if self.proc and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGCONT)
            self.proc.kill()
            self.proc.wait()


class PipeWireServer(PulseServer):
    """A PipeWire session of the test's own, as a desktop runs it: a session bus of its own, pipewire,
    wireplumber and pipewire-pulse with their own runtime folder and home under work; pipewire-pulse
    loads a null sink at every start, whose monitor is the default source. The same tools and
    environment as PulseServer's; restart() ends the three and starts them again on the same bus."""

    name = "PipeWire"

    def __init__(self, run):
        for tool in ("pipewire", "wireplumber", "pipewire-pulse", "dbus-daemon", "pactl"):
            if not shutil.which(tool):
                run.fail("%s is needed (scripts/install-deps.sh installs it)" % tool)
        self.run = run
        runtime, home = os.path.join(run.work, "run"), os.path.join(run.work, "home")
        os.makedirs(runtime, mode=0o700)
        os.makedirs(home)
        self.socket = os.path.join(runtime, "pulse", "native")
        self.log = os.path.join(run.work, "server.log")
        # The system's configuration of pipewire-pulse with the null sink in place of the commands
        # it runs at its start (one of which makes a stand-in sink while there is none).
        self.config = os.path.join(run.work, "pipewire-pulse.conf")
        with open("/usr/share/pipewire/pipewire-pulse.conf") as f:
            conf = f.read()
        begin = conf.index("pulse.cmd = [")
        conf = (conf[:begin] + 'pulse.cmd = [\n    { cmd = "load-module" args = "module-null-sink '
                'sink_name=nuvix_null" flags = [ ] }\n' + conf[conf.index("\n]", begin) + 1:])
        with open(self.config, "w") as f:
            f.write(conf)
        self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=dict(os.environ, HOME=home))
        address = self.bus.stdout.readline().decode().strip()
        if not address:
            run.fail("the test's session bus did not start")
        self.env = dict(os.environ, XDG_RUNTIME_DIR=runtime, HOME=home, PULSE_SERVER="unix:" + self.socket,
                        DBUS_SESSION_BUS_ADDRESS=address, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                        XDG_STATE_HOME=os.path.join(home, ".local", "state"))
        self.procs = []
        self.proc = None
        atexit.register(self.end_bus)
        self.start()

    def start(self):
        # pipewire first: the other two connect to its socket, and a pipewire-pulse that finds none
        # takes connections it never answers.
        socket = os.path.join(self.env["XDG_RUNTIME_DIR"], "pipewire-0")
        with open(self.log, "ab") as log:
            for argv in (["pipewire"], ["wireplumber"], ["pipewire-pulse", "-c", self.config]):
                self.procs.append(subprocess.Popen(argv, env=self.env, stdout=log, stderr=log))
                end = time.time() + 60
                while argv == ["pipewire"] and not os.path.exists(socket):
                    if self.procs[0].poll() is not None or time.time() > end:
                        self.wait_until_up(self.procs)
                    time.sleep(0.05)
        self.proc = self.procs[-1]
        self.wait_until_up(self.procs)
        # Up once the null sink's monitor is there and is the default source.
        end = time.time() + 60
        while "Default Source: nuvix_null.monitor" not in self.pactl("info").stdout:
            if time.time() > end:
                self.run.fail("the test's PipeWire session has no null sink's monitor as its default source:\n" +
                              self.pactl("info").stdout)
            if "nuvix_null.monitor" in self.pactl("list", "short", "sources").stdout:
                self.pactl("set-default-source", "nuvix_null.monitor")
            time.sleep(0.1)

    def end(self):
        for proc in reversed(self.procs):
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        self.procs = []

    def end_bus(self):
        self.end()
        if self.bus.poll() is None:
            self.bus.kill()
            self.bus.wait()
