#!/usr/bin/env bash
# Starts copies of the NUVIX bundle ($1) with a damaged install and reads the control window back
# with screenText ($2); $3 is the system's font, the one the bundle's is copied from.
# First start: knob.png, control.png and options.png are PNG headers of 8192x8192, 16384x16384 and
# 20000x20000 pixels (59 bytes each), the preview data/images/01.png is a JPEG (a 160x120 plasma) cut
# at 1500 bytes, and the bundle's font an empty file. Each picture is refused in one line naming its
# size and its place (one for the eleven knobs), the cut preview is said once (its tile drawn in the
# preset strip and the preset tab), the empty font once, and the options tab's text is drawn with the
# system's font.
# Second start, as root in a mount namespace of its own: the system's font is a FIFO (bound over its
# path) and knob.png is cut short. The start does not wait on the FIFO, says nothing about fonts, draws
# its text with the bundle's font, and says the cut knob.png once.
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../support/programTest.sh"
BUILT_APP="$1"
READ_TEXT="$2"
SYSTEM_FONT="$3"
begin_program_test "$BUILT_APP"
scratch_file SHOT .png
scratch_dir WORK

# A PNG of its header only: IHDR of $1 x $2 8-bit RGBA, an IDAT holding a stream header, IEND.
header_only_png() {
    python3 - "$1" "$2" "$3" <<'EOF'
import struct, sys, zlib
w, h, path = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
open(path, "wb").write(png + chunk(b"IDAT", b"\x78\x01") + chunk(b"IEND", b""))
EOF
}

# Opens the options tab and waits up to 60 s for its frame-sharing state (0xDD8888 from x 98 on the
# baseline 362) to read "Syphon off": text drawn with whichever font the program found.
expect_drawn_text() {
    local now=""
    xdotool windowfocus "$CID"
    sleep 0.3
    click 470 36
    for _ in $(seq 1 200); do
        if import -window "$CID" "$SHOT" 2>/dev/null; then
            now="$("$READ_TEXT" "$SHOT" 98 362 DD8888 10)"
            [ "$now" = "Syphon off" ] && return 0
        fi
        kill -0 "$PID" 2>/dev/null || fail "the program ended early"
        sleep 0.3
    done
    fail "the options tab reads \"$now\", not \"Syphon off\" ($1)"
}

# The number of lines of the output that hold the fixed string $1.
lines_with() { grep -c -F -- "$1" "$OUT"; }

# Expects exactly one line of the output to be $1 (whole, fixed).
expect_one_line() {
    [ "$(grep -c -x -F -- "$1" "$OUT")" -eq 1 ] || fail "not once: $1"
}

BUNDLE="$(bundle_dir)"
RES="$BUNDLE/Contents/Resources"
[ -s "$RES/DejaVuSansMono.ttf" ] && [ -s "$RES/DejaVuSansMono.copyright" ] || fail "the bundle carries no font"
header_only_png 8192 8192 "$RES/knob.png"
header_only_png 16384 16384 "$RES/control.png"
header_only_png 20000 20000 "$RES/options.png"
convert -seed 7 -size 160x120 plasma: -quality 95 "jpg:$WORK/01.jpg" || fail "no JPEG"
[ "$(stat -c %s "$WORK/01.jpg")" -gt 3000 ] || fail "the JPEG is too small to cut"
head -c 1500 "$WORK/01.jpg" >"$BUNDLE/data/images/01.png"
: >"$RES/DejaVuSansMono.ttf"

start_with_control_window "^init tab preset$"
expect_drawn_text "the bundle's font empty"
refused() { echo "[error] ofImage: loadImage(): couldn't load image from \"$RES/$1\": it is $2 pixels, more than the $3 its use can take"; }
expect_one_line "$(refused knob.png 8192x8192 62x62)"
expect_one_line "$(refused control.png 16384x16384 760x560)"
expect_one_line "$(refused options.png 20000x20000 760x560)"
[ "$(lines_with "Resources/knob.png")" -eq 1 ] || fail "more than one line about knob.png"
FONT_LINE="[error] ofBitmapFont: couldn't load font \"$RES/DejaVuSansMono.ttf\": it is empty; the text is drawn with \"$SYSTEM_FONT\""
expect_one_line "$FONT_LINE"
[ "$(lines_with "load font")" -eq 1 ] || fail "more than one line about the font"
# The control tab's preset strip and the preset tab draw the tiles' previews.
click 380 36
CUT_LINE="[warning] ofImage: loadImage(): the picture \"$BUNDLE/data/images/01.png\" is damaged (JPEG said: Premature end of JPEG file): it is shown as far as it could be decoded"
wait_for_line "^\[warning\] ofImage: loadImage(): the picture .*01.png\" is damaged" 30
expect_one_line "$CUT_LINE"
[ "$(lines_with "data/images/01.png")" -eq 1 ] || fail "more than one line about the cut preview"
expect_clean_exit_on_sigterm
# Once for the whole run: the strip, the preset tab and every decode after the first line.
[ "$(lines_with "data/images/01.png")" -eq 1 ] || fail "more than one line about the cut preview in the run"
expect_no_sanitizer_report
remove_bundle_copy

# The second start needs a mount namespace of its own to hide the system's font.
if ! unshare -m --propagation private true 2>/dev/null; then
    echo "the system's font hidden: skipped (no mount namespace to be had; run as root)"
    echo "interface pictures bounded by their places, a cut preview and an empty bundle font said once: ok"
    exit 0
fi
APP="$BUILT_APP"
use_bundle_copy
BUNDLE="$(bundle_dir)"
RES="$BUNDLE/Contents/Resources"
head -c "$(($(stat -c %s "$RES/knob.png") / 2))" "$RES/knob.png" >"$WORK/knob.png"
cp "$WORK/knob.png" "$RES/knob.png"
mkfifo "$WORK/font.fifo"
: >"$OUT"
# unshare and sh hand their process over to the program (exec), so PID is the program's.
unshare -m --propagation private sh -c '[ -f "$2" ] && mount --bind "$1" "$2" && [ -p "$2" ] && exec "$3"' \
    sh "$WORK/font.fifo" "$SYSTEM_FONT" "$APP" >"$OUT" 2>&1 &
PID=$!
expect_control_window
expect_drawn_text "the system's font a FIFO"
[ "$(lines_with "load font")" -eq 0 ] || fail "a line about the fonts with the bundle's whole"
[ "$(lines_with "Resources/knob.png")" -eq 1 ] || fail "not one line about the cut knob.png"
grep -q -F "couldn't load image from \"$RES/knob.png\": it could not be decoded as PNG (" "$OUT" ||
    fail "the cut knob.png is not said as such"
expect_clean_exit_on_sigterm
expect_no_sanitizer_report
echo "interface pictures bounded by their places, a cut preview, an empty bundle font and the system's font a FIFO: ok"
