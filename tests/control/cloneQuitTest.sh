#!/usr/bin/env bash
# Runs the NUVIX program, presses clone and sends SIGTERM while the copy is being made, as a logout
# does: the program ends with status 0 and leaves no bundle under the clone's name unless it is
# whole, only the clone's hidden temporary folder; the next clone removes that folder and makes a
# whole copy. As root the bundle lies on a loop-mounted ext4 image frozen (fsfreeze) once the copy
# has begun, and thawed 3 s after the signal, so the clone is cut short whatever the machine's
# speed; elsewhere the bundle holds 4 GB of data (sparse files, written out whole by a clone).
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../support/programTest.sh"
begin_program_test "$1"
MNT=""
if [ "$(id -u)" -eq 0 ] && command -v fsfreeze >/dev/null && command -v mkfs.ext4 >/dev/null; then
    scratch_dir WORK
    truncate -s 2G "$WORK/disk.img"
    mkdir "$WORK/mnt"
    if mkfs.ext4 -q -F "$WORK/disk.img" && mount -o loop "$WORK/disk.img" "$WORK/mnt" 2>/dev/null; then
        MNT="$WORK/mnt"
        cleanup() {
            fsfreeze -u "$MNT" 2>/dev/null
            if [ -n "${PID:-}" ] && kill -0 "$PID" 2>/dev/null; then kill -KILL "$PID"; wait "$PID" 2>/dev/null; fi
            umount "$MNT" 2>/dev/null || umount -l "$MNT"
            end_program_test
        }
        trap cleanup EXIT
        cp -a "$(bundle_dir)" "$MNT/$NAME.app" || fail "cannot copy the bundle onto the image"
        APP="$MNT/$NAME.app/Contents/MacOS/$(basename "$APP")"
    fi
fi
B="$(bundle_dir)"
PARENT="$(dirname "$B")"
if [ -n "$MNT" ]; then
    for i in 1 2 3; do head -c 300M /dev/zero >"$B/data/big$i.bin"; done
else
    for i in 1 2 3 4; do truncate -s 1G "$B/data/big$i.bin" || fail "cannot make the data"; done
fi
SIZE="$(stat -c %s "$B/data/big1.bin")"

start_with_control_window
xdotool windowfocus "$CID"
sleep 0.3
pointer_at 704 36
xdotool click 1 # clone, watched at once
# SIGTERM once the copy has begun: its folder is there with a file of the bundle in it.
for _ in $(seq 1 600); do
    TMP="$(find "$PARENT" -mindepth 1 -maxdepth 1 -name '.C*' | head -1)"
    [ -n "$TMP" ] && [ -n "$(find "$TMP" -type f -print -quit)" ] && break
    [ -d "$PARENT/$NAME-Clone1.app" ] && [ -n "$(find "$PARENT/$NAME-Clone1.app" -type f -print -quit)" ] && break
    sleep 0.02
done
[ -n "$MNT" ] && { fsfreeze -f "$MNT" || fail "fsfreeze -f failed"; }
kill -TERM "$PID"
if [ -n "$MNT" ]; then
    sleep 3 # the signal's bound and more: whatever the program did meanwhile is done by now
    fsfreeze -u "$MNT"
fi
expect_clean_exit_after "SIGTERM during a clone"
PID=""
if [ -e "$PARENT/$NAME-Clone1.app" ]; then
    for f in "$B"/data/big*.bin; do
        [ "$(stat -c %s "$PARENT/$NAME-Clone1.app/data/$(basename "$f")" 2>/dev/null)" = "$SIZE" ] ||
            fail "a partial bundle under the clone's name: $(basename "$f") cut short"
    done
    echo "clone quit: the clone ended whole before the program did"
    rm -rf "$PARENT/$NAME-Clone1.app"
else
    LEFT="$(find "$PARENT" -mindepth 1 -maxdepth 1 -name '.C*')"
    [ -n "$LEFT" ] || fail "neither the clone nor its temporary folder is there"
    echo "clone quit: the clone cut short left only $(basename "$LEFT")"
fi

rm -f "$B"/data/big*.bin
start_with_control_window
xdotool windowfocus "$CID"
sleep 0.3
click 704 36
wait_for_line "^Cloned to $PARENT/$NAME-Clone1.app$"
[ -z "$(find "$PARENT" -mindepth 1 -maxdepth 1 -name '.C*')" ] || fail "the temporary folder of the clone cut short is still there"
diff -r "$B/Contents" "$PARENT/$NAME-Clone1.app/Contents" >/dev/null || fail "the next clone is not whole"
expect_clean_exit_on_sigterm
expect_no_sanitizer_report
echo "clone quit: SIGTERM during a clone left no partial bundle, the next clone removed its folder: ok"
