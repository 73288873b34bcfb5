#!/usr/bin/env bash
# Starts the NUVIX program on a copy of its bundle whose presets.xml is a FIFO, a link to /dev/zero
# and a folder: each start goes on with the defaults, and one line says why (nothing opens the
# FIFO or reads the device). Then presets.xml is a link to a file in another folder: the save button
# writes that file, by a temporary beside it, and the link stays.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../support/programTest.sh"
begin_program_test "$1"
BUNDLE="$(bundle_dir)"
XML="$BUNDLE/presets.xml"
scratch_dir SHARED

for kind in fifo zero folder; do
    rm -rf "$XML"
    case "$kind" in
    fifo) mkfifo "$XML"; why="is a FIFO" ;;
    zero) ln -s /dev/zero "$XML"; why="is a device" ;;
    folder) mkdir "$XML"; why="is a directory" ;;
    esac
    start_program
    wait_for_control_window "$NAME" "^init tab preset$"
    grep -qxF "presets.xml $why: defaults loaded, save leaves the file (in $BUNDLE/)" "$OUT" ||
        fail "$kind: no line saying that presets.xml $why"
    grep -qx "error with data folder / presets.xml presets" "$OUT" || fail "$kind: the tiles are not the defaults"
    expect_clean_exit_on_sigterm
done

rm -rf "$XML"
printf '<PRESETS>\n</PRESETS>\n' >"$SHARED/presets.xml"
ln -s "$SHARED/presets.xml" "$XML"
start_with_control_window "^init tab preset$"
xdotool windowfocus "$CID"
sleep 0.3
click 631 36 # save
for _ in $(seq 1 100); do
    [ "$(grep -c '^    <PS>$' "$SHARED/presets.xml")" -ge 90 ] && break
    sleep 0.1
done
[ "$(grep -c '^    <PS>$' "$SHARED/presets.xml")" -ge 90 ] || fail "the save did not write the file the link names"
grep -qx "Pressed save" "$OUT" || fail "\"Pressed save\" is not a line of its own"
[ -L "$XML" ] || fail "presets.xml is no longer a link"
[ "$(readlink "$XML")" = "$SHARED/presets.xml" ] || fail "the link names $(readlink "$XML")"
[ "$(ls -A "$SHARED")" = "presets.xml" ] || fail "left beside the target: $(ls -A "$SHARED")"
expect_clean_exit_on_sigterm
echo "presets.xml as a FIFO, a device, a folder and a link: ok"
