#!/usr/bin/env bash
# Starts the NUVIX program on the current X display and works the control tab with xdotool: a click
# on a slot of the preset strip selects that preset; the lowfi knob dragged to 100 and a click on
# the lowfi button turn the output (seen in the tab's preview) into 2 by 2 flat blocks; a drag on
# the par 1 knob moves the pad's point, which the tab places from Global's par1 every frame.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../support/programTest.sh"
begin_program_test "$1"
scratch_dir SHOTS
start_with_control_window

shot() { import -window "$CID" "$SHOTS/$1.png"; }
# The preview of a 1024 by 768 output: 293 by 220 at (236, 91).
preview() { convert "$SHOTS/$1.png" -crop 293x220+236+91 +repage "$SHOTS/$1-p.png"; }
colours() { convert "$SHOTS/$1-p.png" -format %k info:; }
# The spread of the four quarters' insides: 0 0 0 0 when each quarter is one flat colour.
quarters() {
    for q in 130x90+8+10 130x90+155+10 130x90+8+120 130x90+155+120; do
        convert "$SHOTS/$1-p.png" -crop "$q" +repage -format "%[fx:standard_deviation] " info:
    done
}
pixel() { convert "$SHOTS/$1.png" -format "%[hex:p{$2,$3}]" info:; }

# A control frame draws the preview only when an output frame has arrived since the last one; the
# others show the window's background picture there (flat but for its caption). A shot's preview is
# drawn when it differs from that picture.
convert "$(dirname "$APP")/../Resources/control.png" -crop 293x220+236+91 +repage "$SHOTS/background-p.png"
drawn() { [ "$(compare -metric AE "$SHOTS/$1-p.png" "$SHOTS/background-p.png" null: 2>&1 | awk '{print $1}')" != 0 ]; }
# Takes shot $1 until its preview is drawn and the check $2 holds for it (at most 60 shots).
shoot_until() {
    for _ in $(seq 1 60); do
        shot "$1"; preview "$1"
        drawn "$1" && "$2" "$1" && return 0
        kill -0 "$PID" 2>/dev/null || fail "the program ended early"
        sleep 0.1
    done
    return 1
}
lively() { [ "$(colours "$1")" -gt 20 ] && [ "$(quarters "$1")" != "0 0 0 0 " ]; }
blocky() { [ "$(quarters "$1")" = "0 0 0 0 " ] && [ "$(colours "$1")" -le 4 ]; }
ring() { pixel "$1" "$2" 243; }
followed() { [ "$(ring "$1" 686)" = "666666" ]; }

# Both windows run: the control window shows an output frame.
shoot_until start true || fail "the preview never showed an output frame"
drag() { # x0 y x1: press, move in steps, release
    xdotool mousemove --window "$CID" "$1" "$2" mousedown 1
    sleep 0.3
    local x="$1"
    while [ "$x" -lt "$3" ]; do
        x=$((x + 4)); [ "$x" -gt "$3" ] && x="$3"
        xdotool mousemove --window "$CID" "$x" "$2"
        sleep 0.1
    done
    xdotool mouseup 1
    sleep 0.5
}

# Slot 7 of the strip (x 653..737, y 358..426); the output switches to the preset it selects.
xdotool mousemove --window "$CID" 695 392 click 1
wait_for_line "^New preset index : [0-9][0-9]*$"
INDEX="$(grep -E "^New preset index : [0-9]+$" "$OUT" | tail -1 | awk '{print $NF}')"
wait_for_line "^Change Preset  : $INDEX$"
shoot_until before lively
[ "$(colours before)" -gt 20 ] || fail "the preview shows $(colours before) colours before the effect"
[ "$(quarters before)" != "0 0 0 0 " ] || fail "the preview is flat before the effect"

# The lowfi knob (centre 424, 467) 24 pixels to the right gives +100, then its button (397..451, 521..541).
drag 424 467 448
xdotool mousemove --window "$CID" 424 531 click 1
wait_for_line "^change FX$"
shoot_until lowfi blocky
[ "$(quarters lowfi)" = "0 0 0 0 " ] || fail "the quarters of the preview are not flat: $(quarters lowfi)"
[ "$(colours lowfi)" -le 4 ] || fail "the preview shows $(colours lowfi) colours with lowfi at 100"

# The pad's point (a 0x666666 ring of radius 10 round a 0x333333 disc of radius 8) is centred at
# (650, 252) for par1 0; the par 1 knob (centre 604, 137) dragged 12 pixels right gives 52, which
# centres it at 575 + 70 + 52 * 140 / 200 (681, truncated) + 5 = 686. Its ring is read 9 above.
[ "$(ring lowfi 650)" = "666666" ] || fail "the pad's point is not at par1 0: $(ring lowfi 650)"
drag 604 137 616
xdotool mousemove --window "$CID" 10 550
shoot_until par1 followed
[ "$(ring par1 686)" = "666666" ] || fail "the pad's point did not follow par1: $(ring par1 686)"
[ "$(ring par1 650)" != "666666" ] || fail "the pad's point stayed at par1 0"

expect_clean_exit_on_sigterm
echo "control tab: ok"
