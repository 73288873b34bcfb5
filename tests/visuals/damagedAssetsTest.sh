#!/usr/bin/env bash
# Starts a copy of the NUVIX bundle with damaged assets: data/3d/ring.3ds with the top bit of one
# face corner set (face 10's first corner, byte 2691, becomes 32798 of 192 points), and the previews
# data/images/01.png and 02.png replaced by PNG headers of 20000x20000 pixels with no pixel data.
# The start says one line for each (the model once, though its preset and the preset warm-up's
# stand-in of it both load it), never decodes the pictures, runs the ring's tunnel (3DT04, the second tile by presets.xml) without its model, and
# ends cleanly on SIGTERM.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../support/programTest.sh"
begin_program_test "$1"
BUNDLE="$(bundle_dir)"
MODEL="$BUNDLE/data/3d/ring.3ds"
[ "$(od -An -t x1 -j 2690 -N 2 "$MODEL" | tr -d ' ')" = "1e00" ] || fail "ring.3ds is not laid out as expected"
printf '\x80' | dd of="$MODEL" bs=1 seek=2691 conv=notrunc status=none
# Signature, IHDR of 20000x20000 8-bit RGB, an IDAT holding only a stream header, IEND.
for image in 01 02; do
    printf '\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x00\x4e\x20\x00\x00\x4e\x20\x08\x02\x00\x00\x00\x6c\x12\xd1\x6e\x00\x00\x00\x02IDAT\x78\x01\xec\x1a\x7e\xd2\x00\x00\x00\x00IEND\xae\x42\x60\x82' \
        >"$BUNDLE/data/images/$image.png"
done
{
    echo "<PRESETS>"
    for p in 01 3DT04; do
        printf '    <PS>\n        <NAME>%s</NAME>\n        <ACTIVE>1</ACTIVE>\n    </PS>\n' "$p"
    done
    echo "</PRESETS>"
} >"$BUNDLE/presets.xml"

start_with_control_window "^init tab preset$"
MODEL_LINE="[error] ofx3DModelLoader: cannot load \"$MODEL\": face 10 of the face list (0x4120) at byte 2602 uses point 32798, the mesh has 192 points"
wait_for_line "^Presets warmed up : " 120
grep -q -x -F "$MODEL_LINE" "$OUT" || fail "no refusal line for the damaged model"
SAID="$(grep -c "ring.3ds" "$OUT")"
[ "$SAID" -eq 1 ] || fail "$SAID lines about ring.3ds, one expected"
# The preset tab draws the tiles' previews.
click 380 36
for image in 01 02; do
    wait_for_line "^\[error\] ofImage: loadImage(): couldn't load image from \"$BUNDLE/data/images/$image.png\": it is 20000x20000 pixels, more than the 160x120 its use can take$" 30
done
[ "$(grep -c "data/images/0[12].png" "$OUT")" -eq 2 ] || fail "more than one line for each picture"

RING=$(grep "^Preset init ok : " "$OUT" | grep -n -x "Preset init ok : 3DT04" | cut -d: -f1)
[ -n "$RING" ] || fail "3DT04 was not initialised"
RING=$((RING - 1))
wait_for_line "^Change Preset  : 0$" 30
xdotool windowfocus "$CID"
xdotool key Right
wait_for_line "^Change Preset  : $RING$" 30
wait_until_responsive
expect_clean_exit_on_sigterm
# The whole run, the switch to the ring's tunnel included, said the model's refusal once.
SAID="$(grep -c "ring.3ds" "$OUT")"
[ "$SAID" -eq 1 ] || fail "$SAID lines about ring.3ds in the run, one expected"
expect_no_sanitizer_report
echo "damaged model and oversized previews refused with their lines, the ring's tunnel runs without its model: ok"
