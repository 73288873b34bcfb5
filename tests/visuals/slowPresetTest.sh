#!/usr/bin/env bash
# Starts a copy of the NUVIX bundle whose presets/ holds a shader that would take seconds per frame
# ("slow") and one whose frame would take a quarter of an hour ("stuck"), with presets.xml ordering
# the tiles 01, slow, 02, stuck. The right arrow key reaches slow, which is left for 01 with a line
# before it draws a frame at the output's size; the next step skips it and lands on 02; the next one
# reaches stuck, and Ctrl+Q pressed in the control window while stuck would be drawing ends the
# program its usual way (status 0, no forced end), for stuck is left the same way and holds the
# windows for a moment only. Without that, stuck's one frame would hold both windows and the quit
# for as long as any test looks.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../support/programTest.sh"
FIXTURES="$(cd "$(dirname "${BASH_SOURCE[0]}")/../data/visuals" && pwd)"
begin_program_test "$1"
BUNDLE="$(bundle_dir)"
cp "$FIXTURES/slow.frag" "$FIXTURES/stuck.frag" "$BUNDLE/presets/"
{
    echo "<PRESETS>"
    for p in 01 slow 02 stuck; do
        printf '    <PS>\n        <NAME>%s</NAME>\n        <ACTIVE>1</ACTIVE>\n    </PS>\n' "$p"
    done
    echo "</PRESETS>"
} >"$BUNDLE/presets.xml"
# Rasterised in the drawing thread, so the shaders' cost hardly depends on the number of cores.
export LP_NUM_THREADS=0
start_with_control_window "^init tab preset$"
# The slots follow the preset table: the 90 built-ins, then slow and stuck.
SLOW=$(grep "^Preset init ok : " "$OUT" | grep -n -x "Preset init ok : slow" | cut -d: -f1)
STUCK=$(grep "^Preset init ok : " "$OUT" | grep -n -x "Preset init ok : stuck" | cut -d: -f1)
[ -n "$SLOW" ] && [ -n "$STUCK" ] || fail "the two shader presets were not indexed"
SLOW=$((SLOW - 1)) STUCK=$((STUCK - 1))

click 380 36 # the preset tab
wait_for_line "^Change Preset  : 0$" 30

xdotool windowfocus "$CID"
xdotool key Right
wait_for_line "^Change Preset  : $SLOW$" 30
wait_for_line "^Preset slow took [0-9.]* s for one frame (more than 1 s): back to 01, and not used again in this run$" 30
wait_for_line "^Kill Shader : slow$" 30
xdotool key Right
wait_for_line "^Change Preset  : 1$" 30
[ "$(grep -c "^Change Preset  : $SLOW$" "$OUT")" -eq 1 ] || fail "slow was switched to again"

xdotool key Right
wait_for_line "^Change Preset  : $STUCK$" 30
xdotool key ctrl+q
expect_clean_exit_after "Ctrl+Q pressed while stuck would be drawing"
grep -q "^Preset stuck took [0-9.]* s for one frame (more than 1 s): back to 02, and not used again in this run$" "$OUT" ||
    fail "stuck was not left"
grep -q "^quit requested" "$OUT" && fail "the quit was forced"
expect_no_sanitizer_report
echo "slow and stuck presets left before a frame at the output's size, Ctrl+Q taken at once: ok"
