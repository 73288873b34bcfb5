#!/usr/bin/env bash
# Starts the NUVIX program on an X server of its own with two displays (Xorg's dummy driver: DUMMY0
# 1920x1080 and DUMMY1 1280x1024 to its right), under openbox, with "presets.xml" placing RENDER on
# the second display, and puts RENDER in full screen there with 'f'. The second display switched
# off, as a projector unplugged: RENDER leaves full screen and comes fully onto the first display,
# with its lines. Switched on again: RENDER is in full screen on it again, and one 'f' takes it back
# to its window. Xorg's dummy driver needs root: without it the test is skipped (status 77).
set -u
[ "$(id -u)" -eq 0 ] && command -v Xorg >/dev/null && [ -e /usr/lib/xorg/modules/drivers/dummy_drv.so ] || {
    echo "two displays: skipped, Xorg's dummy driver needs root"
    exit 77
}
. "$(dirname "${BASH_SOURCE[0]}")/../support/programTest.sh"
begin_program_test "$1"
XORG_PID=""
trap 'stop_window_manager; [ -n "$XORG_PID" ] && kill "$XORG_PID" 2>/dev/null && wait "$XORG_PID"; end_program_test' EXIT
scratch_dir XORG_DIR
cat >"$XORG_DIR/dummy.conf" <<'EOF'
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 256000
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0-1000.0
    VertRefresh 5.0-200.0
    Modeline "1920x1080" 148.50 1920 2008 2052 2200 1080 1084 1089 1125 +hsync +vsync
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual 3200 1080
        Modes "1920x1080"
    EndSubSection
EndSection
EOF
mkdir -p "$XORG_DIR/conf.d"

# The first free display from :200 on; another server taking it meanwhile makes this one end.
for n in $(seq 200 299); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xorg ":$n" -config "$XORG_DIR/dummy.conf" -configdir "$XORG_DIR/conf.d" -noreset -nolisten tcp \
        -logfile "$XORG_DIR/log" >"$XORG_DIR/out" 2>&1 &
    XORG_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 1 150); do
        xrandr --listmonitors >/dev/null 2>&1 && break
        kill -0 "$XORG_PID" 2>/dev/null || break
        sleep 0.2
    done
    kill -0 "$XORG_PID" 2>/dev/null && xrandr --listmonitors >/dev/null 2>&1 && break
    XORG_PID=""
done
[ -n "$XORG_PID" ] || fail "Xorg with the dummy driver did not start: $(tail -5 "$XORG_DIR/out")"

# The second display, as a projector plugged in beside the first.
second_on() { xrandr --output DUMMY1 --mode 1280x1024_60 --right-of DUMMY0 || fail "cannot switch DUMMY1 on"; }
xrandr --newmode 1280x1024_60 108.00 1280 1328 1440 1688 1024 1025 1028 1066 +hsync +vsync &&
    xrandr --addmode DUMMY1 1280x1024_60 || fail "cannot give DUMMY1 a mode"
second_on
[ "$(xrandr --listmonitors | head -1)" = "Monitors: 2" ] || fail "not two displays: $(xrandr --listmonitors)"

start_window_manager
# Screen (2000, 900) from the main display's bottom-left is desktop (2000, 1080 - 900), on DUMMY1.
printf '<OPTIONS><WIDTH>1024</WIDTH><HEIGHT>768</HEIGHT><X>2000</X><Y>900</Y></OPTIONS>\n' >"$(bundle_dir)/presets.xml"
start_with_control_window "^> main : reposition render 2000/900"
expect_place "2000,180 1024x768"
wait_until_responsive
xdotool key f
expect_place "1920,0 1280x1024"
echo "two displays: RENDER full screen on DUMMY1 at $(window_geometry RENDER)"

# Unplugged: fully on DUMMY0, 1024 wide from x 2000 moved left to 1920 - 1024.
xrandr --output DUMMY1 --off || fail "cannot switch DUMMY1 off"
wait_for_line "^the displays changed: DUMMY0 1920x1080 at (0, 0)$"
wait_for_line "^RENDER's display DUMMY1 went away: full screen left$"
wait_for_line "^RENDER at (2000, 900) 1024x768 would lie partly off the displays, placed at (896, 900) 1024x768$"
expect_place "896,180 1024x768"
expect_on_screen RENDER
echo "two displays: DUMMY1 off, RENDER at $(window_geometry RENDER)"

# Plugged in again: full screen on it again, and a single 'f' leaves it.
second_on
wait_for_line "^RENDER's display DUMMY1 came back: full screen on it again$"
expect_place "1920,0 1280x1024"
echo "two displays: DUMMY1 on, RENDER at $(window_geometry RENDER)"
wait_until_responsive
xdotool key f
expect_place "1920,0 1024x768"
expect_clean_exit_on_sigterm
expect_no_sanitizer_report
echo "two displays: ok"
