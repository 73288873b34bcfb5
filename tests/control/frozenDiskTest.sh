#!/usr/bin/env bash
# Runs the NUVIX program from a bundle on an ext4 image of its own, loop-mounted, and freezes that
# file system (fsfreeze) as a stick or a network home that stops answering: a save, a drop
# (xdndDrop, $3) and a clone pressed meanwhile leave both windows going (the frame server's counter
# advances, a tab click is taken, a second press is refused and said) and, once the file system
# thaws, presets.xml is whole and each outcome is said. Ctrl+Q during a frozen clone closes the
# windows at once; once the file system thaws, the program ends with status 0 and no bundle is left
# under the clone's name. It needs root (a loop mount); elsewhere it says so and passes.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../support/programTest.sh"
begin_program_test "$1"
READ_TEXT="$2"
DROP="$3"
if [ "$(id -u)" -ne 0 ] || ! command -v fsfreeze >/dev/null || ! command -v mkfs.ext4 >/dev/null; then
    echo "frozen disk: skipped, a loop-mounted file system to freeze needs root, fsfreeze and mkfs.ext4"
    exit 0
fi
scratch_dir WORK
MNT="$WORK/mnt"
mkdir "$MNT"
truncate -s 160M "$WORK/disk.img"
mkfs.ext4 -q -F "$WORK/disk.img" || fail "mkfs.ext4 failed"
if ! mount -o loop "$WORK/disk.img" "$MNT" 2>/dev/null; then
    echo "frozen disk: skipped, this machine cannot loop-mount a file system"
    exit 0
fi
# Thawed and unmounted whatever happens, the program first: a frozen file system holds its writers.
cleanup() {
    fsfreeze -u "$MNT" 2>/dev/null
    if [ -n "${PID:-}" ] && kill -0 "$PID" 2>/dev/null; then kill -KILL "$PID" 2>/dev/null; wait "$PID" 2>/dev/null; fi
    umount "$MNT" 2>/dev/null || umount -l "$MNT"
    end_program_test
}
trap cleanup EXIT
B="$MNT/$NAME.app"
cp -a "$(bundle_dir)" "$B" || fail "cannot copy the bundle onto the image"
APP="$B/Contents/MacOS/$(basename "$APP")"
mkdir "$WORK/src"
printf 'void main() { gl_FragColor = vec4(0.0, 0.0, 1.0, 1.0); }\n' >"$WORK/src/frozen.frag"

frames() {
    python3 - "$NAME" "$PID" <<'PY'
import os, struct, sys
for f in os.listdir("/dev/shm"):
    if f.startswith(sys.argv[1] + " Out"):
        try:
            header = open(os.path.join("/dev/shm", f), "rb").read(32)
        except OSError:
            continue
        if len(header) == 32 and struct.unpack_from("=I", header, 24)[0] == int(sys.argv[2]):
            print(struct.unpack_from("=Q", header, 16)[0])
            sys.exit(0)
print(-1)
PY
}
# Waits up to 60 s for $1 more frames to be published than $2.
expect_frames_after() {
    for _ in $(seq 1 600); do
        [ "$(frames)" -ge $(($2 + $1)) ] && return 0
        sleep 0.1
    done
    fail "fewer than $1 frames published in 60 s while the disk was frozen ($2, now $(frames))"
}
# The status line in green (a save or clone done), as expect_status_line reads the red one.
expect_good_news() {
    local shot now=""
    shot="$(mktemp --suffix=.png)"
    for _ in $(seq 1 100); do
        if import -window "$CID" "$shot" 2>/dev/null; then
            now="$("$READ_TEXT" "$shot" 24 70 88DD88 89)$("$READ_TEXT" "$shot" 24 83 88DD88 89)"
            if [ "$now" = "$1" ] || [[ "$now" =~ ^"$1"\ \([0-9]+/[0-9]+\)$ ]]; then
                rm -f "$shot"
                return 0
            fi
        fi
        sleep 0.3
    done
    rm -f "$shot"
    fail "the status line reads \"$now\" in green, expected \"$1\""
}

start_with_control_window
xdotool windowfocus "$CID"
sleep 0.3
click 470 36  # the options tab
click 244 354 # "syphon run"
click 290 36  # back to the control tab
for _ in $(seq 1 300); do [ "$(frames)" -ge 0 ] && break; sleep 0.1; done
[ "$(frames)" -ge 0 ] || fail "no frame published"

fsfreeze -f "$MNT" || fail "fsfreeze -f failed"
before=$(frames)
click 631 36 # save
expect_status_line "Saving presets.xml" 70
expect_frames_after 30 "$before"
click 380 36 # the preset tab
wait_for_line "^Pressed active tab preset"
click 290 36
click 704 36 # clone
wait_for_line "^Clone not started: presets.xml is still being saved, press again once it is done$"
[ -e "$B/presets.xml" ] && fail "presets.xml was there before the thaw"
fsfreeze -u "$MNT"
expect_good_news "presets.xml saved"
python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parseString("<r>" + open(sys.argv[1]).read().split("?>", 1)[-1] + "</r>")' \
    "$B/presets.xml" || fail "presets.xml is not whole"

fsfreeze -f "$MNT" || fail "fsfreeze -f failed"
before=$(frames)
"$DROP" "$CID" "$WORK/src/frozen.frag" || fail "the drop did not go through"
wait_for_line "^Drag in $WORK/src/frozen.frag$"
expect_frames_after 30 "$before"
grep -q "^Preset init ok : frozen$" "$OUT" && fail "the drop took its slot while the disk was frozen"
fsfreeze -u "$MNT"
wait_for_line "^Preset init ok : frozen$"
cmp -s "$WORK/src/frozen.frag" "$B/presets/frozen.frag" || fail "the dropped preset was not copied whole"

fsfreeze -f "$MNT" || fail "fsfreeze -f failed"
before=$(frames)
click 704 36 # clone
expect_status_line "Cloning $NAME.app" 70
expect_frames_after 30 "$before"
xdotool key ctrl+q
for _ in $(seq 1 300); do [ -z "$(window_id RENDER)" ] && break; sleep 0.1; done
[ -n "$(window_id RENDER)" ] && fail "RENDER still open 30 s after Ctrl+Q with the disk frozen"
[ -e "$MNT/$NAME-Clone1.app" ] && fail "a bundle under the clone's name while it was being made"
fsfreeze -u "$MNT"
expect_clean_exit_after "Ctrl+Q during a clone on a frozen disk"
PID=""
[ -e "$MNT/$NAME-Clone1.app" ] && fail "a bundle under the clone's name after a quit during the clone"
expect_no_sanitizer_report
echo "frozen disk: save, drop and clone with the frames going on, each outcome said, Ctrl+Q taken: ok"
