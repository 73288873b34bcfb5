#!/usr/bin/env bash
# Starts a copy of the NUVIX bundle whose presets/ holds a shader that takes seconds per frame
# ("slow") and one whose frame takes minutes ("stuck"), with presets.xml ordering the tiles 01, slow,
# 02, stuck. With the frame server on (options tab, "syphon run"): the right arrow key reaches slow,
# which is left for 01 after its one frame with a line; the next step skips it and lands on 02; the
# next one reaches stuck, and SIGTERM during its frame ends the program through the quit watchdog:
# its line, exit status 1, no frame server object left in /dev/shm, and not before the watchdog's
# 2 s grace; the test gives it 60 s, as a loaded machine may be slow to run the watchdog and
# to take the process down, where without the watchdog the stuck frame would last minutes.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../support/programTest.sh"
FIXTURES="$(cd "$(dirname "${BASH_SOURCE[0]}")/../data/visuals" && pwd)"
APP="$1"
OUT="$(mktemp)"
fail() { report_failure "$@"; rm -f "$OUT"; exit 1; }
use_bundle_copy
NAME="$(bundle_name "$APP")"
BUNDLE="$(bundle_dir)"
cp "$FIXTURES/slow.frag" "$FIXTURES/stuck.frag" "$BUNDLE/presets/"
{
    echo "<PRESETS>"
    for p in 01 slow 02 stuck; do
        printf '    <PS>\n        <NAME>%s</NAME>\n        <ACTIVE>1</ACTIVE>\n    </PS>\n' "$p"
    done
    echo "</PRESETS>"
} >"$BUNDLE/presets.xml"
# Frame server objects written by this run's program (the writer's process id sits at offset 24).
leftovers() {
    for f in "/dev/shm/$NAME Out"*; do
        [ -f "$f" ] && [ "$(od -An -t u4 -j 24 -N 4 "$f" 2>/dev/null | tr -d ' ')" = "$PID" ] && echo "$f"
    done
}
# Rasterised in the drawing thread, so the shaders' cost hardly depends on the number of cores.
export LP_NUM_THREADS=0
start_program
wait_for_control_window "$NAME" "^init tab preset$"
CID="$(window_id "$NAME")"
[ -n "$CID" ] || fail "no control window"
# The slots follow the preset table: the 90 built-ins, then slow and stuck.
SLOW=$(grep "^Preset init ok : " "$OUT" | grep -n -x "Preset init ok : slow" | cut -d: -f1)
STUCK=$(grep "^Preset init ok : " "$OUT" | grep -n -x "Preset init ok : stuck" | cut -d: -f1)
[ -n "$SLOW" ] && [ -n "$STUCK" ] || fail "the two shader presets were not indexed"
SLOW=$((SLOW - 1)) STUCK=$((STUCK - 1))

click 470 36  # the options tab
click 244 354 # "syphon run"
for _ in $(seq 1 100); do [ -n "$(leftovers)" ] && break; sleep 0.1; done
[ -n "$(leftovers)" ] || fail "the frame server published nothing"
click 380 36 # the preset tab
wait_for_line "^Change Preset  : 0$" 30

xdotool windowfocus "$CID"
xdotool key Right
wait_for_line "^Change Preset  : $SLOW$" 30
wait_for_line "^Preset slow took [0-9.]* s for one frame (more than 1 s): back to 01, and not used again in this run$" 120
wait_for_line "^Kill Shader : slow$" 30
xdotool key Right
wait_for_line "^Change Preset  : 1$" 30
[ "$(grep -c "^Change Preset  : $SLOW$" "$OUT")" -eq 1 ] || fail "slow was switched to again"

xdotool key Right
wait_for_line "^Change Preset  : $STUCK$" 30
START=$(date +%s%N)
kill -TERM "$PID"
for _ in $(seq 1 600); do
    kill -0 "$PID" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$PID" 2>/dev/null && fail "still running 60 s after SIGTERM during a stuck frame"
wait "$PID"
RC=$?
ENDED_MS=$((($(date +%s%N) - START) / 1000000))
[ "$RC" -eq 1 ] || fail "exit status $RC after the forced end"
# A busy machine only makes the end later; before the grace it would be the wrong end.
[ "$ENDED_MS" -ge 2000 ] || fail "ended ${ENDED_MS} ms after SIGTERM, within the 2 s grace"
grep -q "^quit requested 2 s ago and the frame is stuck: ending now$" "$OUT" || fail "no line for the forced end"
[ -z "$(leftovers)" ] || fail "shared memory left behind: $(leftovers)"
expect_no_sanitizer_report
rm -f "$OUT"
echo "slow preset left and skipped, stuck frame ended on SIGTERM: ok (ended ${ENDED_MS} ms after SIGTERM)"
