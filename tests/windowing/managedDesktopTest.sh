#!/usr/bin/env bash
# Starts the NUVIX program as on an ordinary desktop: under openbox (the system's settings only), on
# X displays of its own, 2560x1600 and then 1920x1080. At each launch both windows stand fully on
# the screen where the program put them and its lines say (the output at (1440, 900), moved left
# where it would pass the right edge; the control window's frame at x 100 with its bottom on the
# screen's), neither covers the other and the control window is above the output. On 2560x1600 a
# custom size of 1280x720 sent from the options tab follows the launch's rule, with its line, and
# full screen and back ('f' twice) leaves the output there; on 1920x1080 a "presets.xml" place 300 px
# below the display (X 1000, Y 300, 800x600) is taken to the rule once, with its line, and a save
# keeps the place it came to.
# Then, on 1920x1080, under each of the other window managers the install script brings (fluxbox,
# icewm, i3, and xfwm4 where a session bus can be had): both windows come up, each with its frame
# fully inside the work area (the screen less the panels and bars), apart, and Ctrl+Q ends the
# program with status 0; under i3, RENDER tiled takes the size i3 gives, with its line. Last, under
# a window manager that never answers (openbox stopped): a SIGTERM during the launch ends it with a
# line naming what the launch waited on, and a launch left alone comes through to its first frames.
set -u
if [ -z "${NUVIX_MANAGED_SCREEN:-}" ]; then
    for screen in 2560x1600 1920x1080; do
        NUVIX_MANAGED_SCREEN=$screen xvfb-run -a -s "-screen 0 ${screen}x24 -noreset" bash "$0" "$@" || exit 1
    done
    managers="fluxbox icewm i3"
    command -v dbus-run-session >/dev/null && managers="$managers xfwm4"
    for wm in $managers frozen; do
        NUVIX_MANAGED_SCREEN=1920x1080 NUVIX_MANAGED_WM=$wm xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
            bash "$0" "$@" || exit 1
    done
    echo "managed desktop: ok"
    exit 0
fi
. "$(dirname "${BASH_SOURCE[0]}")/../support/programTest.sh"
begin_program_test "$1"
trap 'stop_window_manager; end_program_test' EXIT
XML="$(bundle_dir)/presets.xml"

# X Y WIDTH HEIGHT of the part of the screen left to windows: the window manager's _NET_WORKAREA, or
# where it publishes none (i3), the screen above the i3 bar along its bottom.
work_area() {
    local area bar
    area="$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.* = //p' | cut -d, -f1-4 | tr -d ,)"
    if [ -n "$area" ]; then
        echo "$area"
        return
    fi
    read -r sw sh < <(screen_size)
    bar="$(top_level_windows | grep -F '"i3bar for output' | head -1 | awk '{print $NF}' | cut -d+ -f3)"
    echo "0 0 $sw ${bar:-$sh}"
}
# Fails unless the window titled $1, frame included, lies inside the work area.
expect_in_work_area() {
    local x y w h ax ay aw ah
    read -r x y w h < <(frame_geometry "$1")
    read -r ax ay aw ah < <(work_area)
    [ "$x" -ge "$ax" ] && [ "$y" -ge "$ay" ] && [ $((x + w)) -le $((ax + aw)) ] && [ $((y + h)) -le $((ay + ah)) ] ||
        fail "$1 at $x,$y ${w}x$h with its frame is not inside the work area $ax,$ay ${aw}x$ah"
}

if [ "${NUVIX_MANAGED_WM:-}" = frozen ]; then
    start_window_manager
    kill -STOP "$WM_PID"
    start_program
    wait_for_line "^Launch NUVIX$"
    kill -TERM "$PID"
    wait "$PID"
    RC=$?
    [ "$RC" -eq 1 ] || fail "exit status $RC after SIGTERM under a window manager that does not answer"
    grep -q "^quit requested 2 s ago while waiting on the .*, before any frame: ending now$" "$OUT" ||
        fail "no line naming what the launch waited on"
    : >"$OUT"
    start_program
    wait_for_line "^Output first frame$"
    wait_for_line "^MIDI "
    kill -CONT "$WM_PID"
    expect_clean_exit_on_sigterm
    expect_no_sanitizer_report
    exit 0
fi
if [ -n "${NUVIX_MANAGED_WM:-}" ]; then
    start_window_manager "$NUVIX_MANAGED_WM"
    started=$(date +%s%N)
    start_with_control_window
    echo "$NUVIX_MANAGED_WM: both windows after $((($(date +%s%N) - started) / 1000000)) ms," \
        "$NAME at $(frame_geometry "$NAME"), RENDER at $(frame_geometry RENDER) (frames, x y width height)"
    for window in "$NAME" RENDER; do
        expect_on_screen "$window"
        expect_in_work_area "$window"
    done
    expect_apart RENDER "$NAME"
    if [ "$NUVIX_MANAGED_WM" = i3 ]; then
        # Tiled, RENDER takes the size i3 gives it and draws at it, with its line.
        i3-msg -q '[title="^RENDER$"] floating disable' || fail "i3 did not tile RENDER"
        for _ in $(seq 1 300); do
            [ "$(render_size)" != 1024x768 ] && break
            sleep 0.2
        done
        GIVEN="$(render_size)"
        [ "$GIVEN" != 1024x768 ] || fail "i3 gave RENDER no size of its own"
        wait_for_line "^RENDER at ([0-9-]*, [0-9-]*) 1024x768 was given ([0-9-]*, [0-9-]*) $GIVEN by the window manager, drawn at that size$"
        echo "i3: RENDER tiled at $(window_geometry RENDER)"
    fi
    wait_until_responsive
    xdotool windowfocus --sync "$CID" 2>/dev/null || xdotool windowfocus "$CID"
    xdotool key ctrl+q
    expect_clean_exit_after "Ctrl+Q"
    expect_no_sanitizer_report
    exit 0
fi

start_window_manager
read -r SW SH < <(screen_size)
[ "${SW}x$SH" = "$NUVIX_MANAGED_SCREEN" ] || fail "the display is ${SW}x$SH, expected $NUVIX_MANAGED_SCREEN"
# Screen (1440, 900) from the bottom-left is desktop (1440, SH - 900); 1024 wide, the output keeps
# x 1440 up to a 2464-wide screen and takes SW - 1024 on a narrower one.
LAUNCH_X=$((SW - 1024 < 1440 ? SW - 1024 : 1440))

# Starts the program, waits for its windows (and the lines $@) and checks where the launch put them:
# the output as stated above, the control window's content inside its frame, whose left edge is at
# 100 and whose bottom edge is the screen's.
launch_and_check() {
    start_with_control_window "$@"
    local l r t b
    read -r l r t b < <(frame_extents "$NAME")
    [ "$t" -gt 0 ] || fail "$NAME has no window manager's frame"
    expect_place "$((100 + l)),$((SH - b - 560)) 760x560" "$NAME"
    expect_on_screen "$NAME"
    expect_above "$NAME" RENDER
}
# Fails unless RENDER stands at $1, fully on the screen and apart from the control window.
expect_output_at() {
    expect_place "$1"
    expect_on_screen RENDER
    expect_apart RENDER "$NAME"
}
LINE=" would lie partly off the displays, placed at "

if [ "$SW" -eq 2560 ]; then
    launch_and_check
    expect_output_at "1440,700 1024x768"
    grep -q "$LINE" "$OUT" && fail "a placement line where none was due"

    # The options tab's custom size, 1280x720, at the launch place: its right edge would be 160
    # past the screen's, so it moves left to 2560 - 1280, with the line.
    xdotool windowfocus "$CID"
    click 470 36 # options tab button
    wait_for_line "^Pressed active tab options$"
    type_into 75 240 1280
    type_into 146 240 720
    click 245 241 # send
    wait_for_line "^RENDER at (1440, 900) 1280x720${LINE}(1280, 900) 1280x720$" 30
    expect_output_at "1280,700 1280x720"

    # Full screen and back: the window manager gives the output its place again.
    wait_until_responsive
    xdotool key f
    expect_place "0,0 2560x1600"
    xdotool key f
    expect_output_at "1280,700 1280x720"
    expect_clean_exit_on_sigterm
else
    launch_and_check "^RENDER at (1440, 900) 1024x768${LINE}(896, 900) 1024x768$"
    expect_output_at "896,180 1024x768"
    grep -q "^$NAME at " "$OUT" && fail "a placement line for the control window"
    expect_clean_exit_on_sigterm

    # The settings file's size and place together: the bottom edge 300 px below the screen's, so the
    # top goes up to 600 (desktop 1080 - 600), in one line after the launch's.
    printf '<OPTIONS><WIDTH>800</WIDTH><HEIGHT>600</HEIGHT><X>1000</X><Y>300</Y></OPTIONS>\n' >"$XML"
    : >"$OUT"
    launch_and_check "^> main : reposition render 1000/300"
    wait_for_line "^RENDER at (1000, 300) 800x600${LINE}(1000, 600) 800x600$" 30
    expect_output_at "1000,480 800x600"
    [ "$(grep -c "^RENDER at " "$OUT")" -eq 2 ] || fail "not one line for the settings file's place"
    xdotool windowfocus "$CID"
    click 631 36 # save
    for _ in $(seq 1 100); do
        grep -q "<X>1000</X>" "$XML" 2>/dev/null && grep -q "<Y>600</Y>" "$XML" && break
        sleep 0.1
    done
    grep -q "<Y>600</Y>" "$XML" || fail "the save did not keep the place the output came to: $(grep -E '<[XY]>' "$XML")"
    expect_clean_exit_on_sigterm
fi
expect_no_sanitizer_report
