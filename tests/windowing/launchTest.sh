#!/usr/bin/env bash
# Starts the NUVIX program on the current X display and checks it from the X side: both windows
# with their titles and sizes, the control window fully on the screen, a key acting on key-up in
# the output window, the start-up lines (the presets' warm-up among them), and a clean exit with status 0 on SIGTERM and on Ctrl+Q.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../support/programTest.sh"
begin_program_test "$1"
start_program

geometry() { window_size "$1"; }
wait_for_windows() {
    for _ in $(seq 1 300); do
        [ -n "$(geometry RENDER)" ] && [ -n "$(geometry "$NAME")" ] && grep -q "Preset init ok" "$OUT" && return 0
        kill -0 "$PID" 2>/dev/null || fail "the program ended early"
        sleep 0.2
    done
    fail "the windows did not appear"
}

wait_for_windows
# Behind the splash every built-in preset and every effect pass is drawn once off screen, so that no
# first switch and no first effect pays for its first use.
wait_for_line '^Presets warmed up : 90 and 13 effect passes in [0-9]* ms$' 30
# The output takes its 1024x768 size once every preset is initialised: give it the time.
for _ in $(seq 1 100); do
    [ "$(geometry RENDER)" = "1024x768" ] && [ "$(geometry "$NAME")" = "760x560" ] && break
    sleep 0.1
done
[ "$(geometry RENDER)" = "1024x768" ] || fail "RENDER is '$(geometry RENDER)', expected 1024x768"
[ "$(geometry "$NAME")" = "760x560" ] || fail "$NAME is '$(geometry "$NAME")', expected 760x560"
SCREEN="$(screen_size | tr ' ' x)"
read -r CX CY CW CH < <(window_geometry "$NAME")
[ "$CX" -ge 0 ] && [ "$CY" -ge 0 ] && [ $((CX + CW)) -le "${SCREEN%x*}" ] && [ $((CY + CH)) -le "${SCREEN#*x}" ] ||
    fail "$NAME at $CX,$CY ${CW}x$CH is not fully on the $SCREEN screen"

# The output window acts on key-up: 'f' toggles full screen only when released.
RID="$(window_id RENDER)"
xdotool windowfocus --sync "$RID" 2>/dev/null || xdotool windowfocus "$RID"
sleep 0.3
xdotool keydown f
sleep 0.5
[ "$(geometry RENDER)" = "1024x768" ] || fail "full screen before the key came up"
xdotool keyup f
for _ in $(seq 1 50); do
    [ "$(geometry RENDER)" = "$SCREEN" ] && break
    sleep 0.1
done
[ "$(geometry RENDER)" = "$SCREEN" ] || fail "RENDER is '$(geometry RENDER)' after 'f', expected $SCREEN"
grep -q "> main : fullscreen render" "$OUT" || fail "no full-screen line"

wait_until_responsive
expect_clean_exit_on_sigterm

[ "$(grep -c '^Launch NUVIX$' "$OUT")" -eq 1 ] || fail "'Launch NUVIX' not printed once"
PRESETS_DIR="$(bundle_dir)/presets"
EXTERNAL=$(find "$PRESETS_DIR" -maxdepth 1 -type f \( -name '*.frag' -o -name '*.qtz' \) 2>/dev/null | wc -l)
INITS=$(grep -c '^Preset init ok : ' "$OUT")
[ "$INITS" -eq $((90 + EXTERNAL)) ] || fail "$INITS 'Preset init ok' lines, expected $((90 + EXTERNAL))"
[ "$(grep '^Preset init ok : ' "$OUT" | sort | uniq -d | wc -l)" -eq 0 ] || fail "a preset initialised twice"
expect_no_sanitizer_report

# Ctrl+Q in the control window quits cleanly too.
: >"$OUT"
start_program
wait_for_windows
CID="$(window_id "$NAME")"
xdotool windowfocus --sync "$CID" 2>/dev/null || xdotool windowfocus "$CID"
sleep 0.3
xdotool key ctrl+q
expect_clean_exit_after Ctrl+Q
expect_no_sanitizer_report
echo "ok"
