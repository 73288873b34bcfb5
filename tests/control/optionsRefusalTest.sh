#!/usr/bin/env bash
# Starts the NUVIX program on the current X display as a first start (no presets.xml), opens the
# options tab with xdotool and does what the tab refuses: width 9000 and "send", then receive port 80
# and "setup OSC". Each refusal must be on the status line above the panels, read back from a
# screenshot of the control window with screenText ($2), with its field marked, while RENDER keeps
# its size and OSC stays off.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../support/programTest.sh"
begin_program_test "$1"
READ_TEXT="$2"
scratch_file SHOT .png
rm -f "$(bundle_dir)/presets.xml"
start_with_control_window
# Pointer moves reach the control window only while it has the keyboard focus.
xdotool windowfocus "$CID"
sleep 0.3

# The status line's text: glyphs in 0xDD8888 from x 24 on the baseline 90, 89 cells.
status_line() {
    import -window "$CID" "$SHOT" 2>/dev/null || return 1
    "$READ_TEXT" "$SHOT" 24 90 DD8888 89
}
# Waits up to 30 s for the status line to read $1 as notice k of n ($2 "k/n"): alone for "1/1", else
# followed by " (k/n)". Several notices take turns, 3 s each; another part of the program (the audio
# input's state) may have one of its own there.
expect_status() {
    local want="$1" now=""
    [ "$2" = "1/1" ] || want="$1 ($2)"
    for _ in $(seq 1 100); do
        now="$(status_line)"
        [ "$now" = "$want" ] && return 0
        sleep 0.3
    done
    fail "the status line reads \"$now\", expected \"$want\""
}
# Pixels of the refused field's background 0x6A2A2A in the last screenshot, in the field's rectangle
# (w x h at x, y, drawn 4 pixels below where it takes the pointer).
marked_pixels() { convert "$SHOT" -crop "$3x$4+$1+$(($2 + 4))" txt:- | grep -ci "#6A2A2A"; }
# Waits up to 10 s for the program's line $1.
expect_line() {
    for _ in $(seq 1 50); do
        grep -qF "$1" "$OUT" && return 0
        sleep 0.2
    done
    fail "no line \"$1\""
}

click 470 36 # options tab button
expect_line "Pressed active tab options"
SIZE="$(render_size)"
# A first start has nothing to say about its settings file; the audio input's state has a notice of
# its own there when the input did not open (a machine without a sound server), taken from the
# program's output rather than from one look at the screen, which may come before the tab is drawn.
OTHERS=0
AUDIO="$(grep -m1 '^No audio input: ' "$OUT" || true)"
if [ -n "$AUDIO" ]; then
    OTHERS=1
    [ "${#AUDIO}" -le 89 ] && expect_status "$AUDIO" "1/1"
fi

# Width (52, 230, 46, 20), send (192, 230, 106, 22).
type_into 75 240 9000
click 245 241
REFUSED_SIZE="Custom size refused: width 9000 is above the largest output size 8192"
expect_line "$REFUSED_SIZE"
expect_status "$REFUSED_SIZE" "1/$((OTHERS + 1))"
[ "$(marked_pixels 52 230 46 20)" -gt 0 ] || fail "the width field is not marked"
[ "$(marked_pixels 123 230 46 20)" -eq 0 ] || fail "the height field is marked"
[ "$(render_size)" = "$SIZE" ] || fail "a width of 9000 changed RENDER from $SIZE to $(render_size)"

# Receive port (98, 422, 40, 20), setup OSC (192, 423, 104, 22); the newest refusal comes first.
type_into 118 432 80
click 244 434
REFUSED_PORT="OSC not set up: receive port 80 is outside 1025..65535"
expect_line "$REFUSED_PORT"
expect_status "$REFUSED_PORT" "1/$((OTHERS + 2))"
expect_status "$REFUSED_SIZE" "2/$((OTHERS + 2))"
[ "$(marked_pixels 98 422 40 20)" -gt 0 ] || fail "the receive port field is not marked"
grep -q "^change OSC params" "$OUT" && fail "OSC was set up with port 80"
[ "$(render_size)" = "$SIZE" ] || fail "RENDER changed from $SIZE to $(render_size)"

# Editing the width takes its refusal back: the port's stays alone.
type_into 75 240 900
expect_status "$REFUSED_PORT" "1/$((OTHERS + 1))"
[ "$(marked_pixels 52 230 46 20)" -eq 0 ] || fail "the edited width field is still marked"

expect_clean_exit_on_sigterm
echo "options refusals: ok"
