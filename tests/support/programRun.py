"""What the program tests written in Python share: a copy of the bundle in a folder of its own (so
nothing lands in the build), one run of the program there (its process and everything it printed),
the failure that shows that output, the wait for a condition, and the top-level windows by title."""
import atexit
import os
import shutil
import subprocess
import sys
import tempfile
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
        self.proc = None
        self.out = bytearray()

    def fail(self, why):
        print("FAIL: " + why)
        print("--- program output ---")
        text = bytes(self.out).decode("utf-8", "replace").splitlines()
        print("\n".join(l for l in text if not l.startswith(_QUIET))[-3000:])
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
        sys.exit(1)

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


def window(title):
    """The id of the top-level window titled title, or None."""
    listing = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True).stdout
    for line in listing.splitlines():
        if ('"%s": (' % title) in line:
            return line.split()[0]
    return None
