#!/usr/bin/env bash
# Starts the NUVIX program on the current X display, shows the preset tab, clicks a tile, presses the
# right arrow key and the save button with xdotool, and checks from the program's output that the
# output window followed the click and the key, and that the save wrote the tile order to
# "presets.xml". The program runs from a copy of the bundle without a "presets.xml".
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../support/programTest.sh"
begin_program_test "$1"
XML="$(bundle_dir)/presets.xml"
rm -f "$XML"

start_with_control_window "^init tab preset$"
grep -q "^error with data folder / presets.xml presets$" "$OUT" || fail "no line for the missing PRESETS section"

click 380 36 # the preset tab button
# The centre of the second tile (slot 1 at 113, 140). A click during the tiles' glide is dropped by
# design, and a loaded machine may still be gliding: click again until the output follows (for
# about a minute at most).
for _ in $(seq 1 40); do
    click 155 182
    sleep 0.5
    grep -q "Change Preset  : 1$" "$OUT" && break
done
wait_for_line "Change Preset  : 1$"
xdotool windowfocus "$CID"
xdotool key Right
wait_for_line "New preset index : 2$"
wait_for_line "Change Preset  : 2$"
click 631 36 # save
for _ in $(seq 1 50); do [ -f "$XML" ] && break; sleep 0.1; done
[ -f "$XML" ] || fail "save wrote no presets.xml"

expect_clean_exit_on_sigterm
[ "$(head -1 "$XML")" = "<PRESETS>" ] || fail "presets.xml does not start with its PRESETS section"
[ "$(grep -c '^    <PS>$' "$XML")" -ge 90 ] || fail "presets.xml lists fewer than 90 tiles"
grep -q "^        <ACTIVE>1</ACTIVE>$" "$XML" || fail "presets.xml holds no active tile"
echo "preset tile click, arrow key and save: ok"
