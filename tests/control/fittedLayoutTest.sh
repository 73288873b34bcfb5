#!/usr/bin/env bash
# Starts the NUVIX program where its control window has another size than its 760 by 560 layout, on
# X displays of its own: a 640x480 screen under openbox, where the launch makes the window smaller
# and it shows the whole layout scaled down, and i3 (its stock settings without the first-run
# wizard) tiling the control window larger than the layout, which it then draws from its top-left
# at its own size. A click where a control is drawn presses it: on the small screen the options tab
# lights where it is drawn and the clone button clones the bundle; under i3 the options tab, drawn
# where it was before the tiling, lights there.
set -u
if [ -z "${NUVIX_FITTED_DESKTOP:-}" ]; then
    NUVIX_FITTED_DESKTOP=small xvfb-run -a -s "-screen 0 640x480x24 -noreset" bash "$0" "$@" || exit 1
    NUVIX_FITTED_DESKTOP=tiled xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" bash "$0" "$@" || exit 1
    echo "fitted layout: ok"
    exit 0
fi
. "$(dirname "${BASH_SOURCE[0]}")/../support/programTest.sh"
begin_program_test "$1"
trap 'stop_window_manager; end_program_test' EXIT

# The options tab button's rectangle in the layout (x, y, width, height) and the clone button's centre.
TAB_X=434 TAB_Y=22 TAB_W=74 TAB_H=28
CLONE_X=704.5 CLONE_Y=36

# Waits up to 60 s until the start-up splash, black over the whole layout, has left the rectangle
# (x, y, width, height) of the control window $CID.
wait_past_splash() {
    local shot="$SHOTS/splash.png"
    for _ in $(seq 1 300); do
        shoot_zone "$@" "$shot" && [ "$(convert "$shot" -format '%[fx:maxima]' info:)" != 0 ] && return 0
        kill -0 "$PID" 2>/dev/null || fail "the program ended early"
        sleep 0.2
    done
    fail "the control window did not draw past its splash within 60 s"
}

scratch_dir SHOTS
if [ "$NUVIX_FITTED_DESKTOP" = small ]; then
    start_window_manager
    start_with_control_window
    read -r _ _ W H < <(window_geometry "$NAME")
    [ "$W" -lt 760 ] && [ "$H" -lt 560 ] || fail "$NAME is ${W}x$H on the 640x480 screen, not smaller than 760x560"
    # The layout is drawn at the smaller of the two ratios, in whole pixels, from the top-left; a
    # layout point is drawn at its place times the drawn size over the layout's.
    read -r DW DH < <(awk -v w="$W" -v h="$H" 'BEGIN {
        s = w / 760 < h / 560 ? w / 760 : h / 560; printf "%d %d\n", 760 * s + 0.5, 560 * s + 0.5 }')
    at() { awk -v x="$1" -v y="$2" -v dw="$DW" -v dh="$DH" 'BEGIN { printf "%d %d\n", x * dw / 760, y * dh / 560 }'; }
    read -r ZX ZY < <(at "$TAB_X" "$TAB_Y")
    read -r ZW ZH < <(at "$TAB_W" "$TAB_H")
    wait_past_splash "$ZX" "$ZY" "$ZW" "$ZH"
    shoot_zone "$ZX" "$ZY" "$ZW" "$ZH" "$SHOTS/tab.png"
    xdotool windowfocus "$CID"
    click $((ZX + ZW / 2)) $((ZY + ZH / 2))
    wait_for_line "^Pressed active tab options$"
    wait_for_zone_change "$ZX" "$ZY" "$ZW" "$ZH" "$SHOTS/tab.png" "the options tab lit where it is drawn"

    CLONE="$(dirname "$(bundle_dir)")/$NAME-Clone1.app"
    read -r X Y < <(at "$CLONE_X" "$CLONE_Y")
    click "$X" "$Y"
    wait_for_line "^Cloned to "
    [ -x "$CLONE/Contents/MacOS/$(basename "$APP")" ] || fail "no $CLONE after a click where the clone button is drawn"
    echo "small screen: $NAME ${W}x$H, the layout drawn ${DW}x$DH"
else
    start_window_manager i3
    start_with_control_window
    wait_past_splash "$TAB_X" "$TAB_Y" "$TAB_W" "$TAB_H"
    shoot_zone "$TAB_X" "$TAB_Y" "$TAB_W" "$TAB_H" "$SHOTS/tab.png"
    HOME="$WM_HOME" i3-msg "[id=$CID] floating disable" >/dev/null || fail "i3 did not tile $NAME"
    for _ in $(seq 1 300); do
        read -r _ _ W H < <(window_geometry "$NAME")
        [ "$W" -gt 760 ] && [ "$H" -gt 560 ] && break
        sleep 0.2
    done
    [ "$W" -gt 760 ] && [ "$H" -gt 560 ] || fail "$NAME is ${W}x$H tiled, not larger than 760x560"
    # Drawn again at the new size, the tab bar stands where it stood: at the window's top-left.
    tab_as_before() {
        shoot_zone "$TAB_X" "$TAB_Y" "$TAB_W" "$TAB_H" "$SHOTS/tiled.png" &&
            [ "$(compare -metric AE "$SHOTS/tab.png" "$SHOTS/tiled.png" null: 2>&1 | awk '{print $1}')" = 0 ]
    }
    for _ in $(seq 1 300); do
        tab_as_before && break
        kill -0 "$PID" 2>/dev/null || fail "the program ended early"
        sleep 0.2
    done
    tab_as_before || fail "tiled ${W}x$H, $NAME does not draw its options tab at its top-left"
    click $((TAB_X + TAB_W / 2)) $((TAB_Y + TAB_H / 2))
    wait_for_line "^Pressed active tab options$"
    wait_for_zone_change "$TAB_X" "$TAB_Y" "$TAB_W" "$TAB_H" "$SHOTS/tab.png" "the options tab lit where it is drawn"
    echo "tiled: $NAME ${W}x$H"
fi
expect_clean_exit_on_sigterm
expect_no_sanitizer_report
