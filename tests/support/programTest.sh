#!/usr/bin/env bash
# Helpers for the shell tests that start the NUVIX program on an X display: the start of a test
# written in Python, the start of one written in the shell (begin_program_test: the program on a copy
# of its bundle, its output file, fail() and what goes when the script exits), the lookup of a
# top-level window by its title, the wait for the start-up windows and the checks on how the program
# ends. Sourced, not run: these call fail() and keep the program's process id in PID and its output
# file in OUT.

# Runs the Python program test that follows on standard input (a here-document) with the arguments
# given and the shared helpers of programRun.py importable, in place of the shell.
exec_python_test() {
    local py=python3
    [ -x /usr/bin/python3 ] && py=/usr/bin/python3
    PYTHONPATH="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)" PYTHONDONTWRITEBYTECODE=1 exec "$py" - "$@"
}

# Name of the bundle three folders above the program at $1; the control window carries it as title.
bundle_name() { basename "$(dirname "$(dirname "$(dirname "$1")")")" .app; }

# For the test's fail(): says what failed and the end of the program's output (the start-up's long
# lists of presets left out), and ends the program. fail() then removes its own files and exits.
report_failure() {
    echo "FAIL: $*"
    echo "--- program output ---"
    grep -v '^ALSA lib\|^Preset init ok\|^resize\|^init$' "$OUT" | tail -60
    kill -KILL "$PID" 2>/dev/null
}

# Starts the program at $APP in the background with its output in $OUT; its process id goes to PID.
start_program() {
    "$APP" >"$OUT" 2>&1 &
    PID=$!
}

# The start of a test of the program at $1: APP then names the program on a copy of its bundle
# (use_bundle_copy), NAME the bundle's name (the control window's title), OUT an empty file for its
# output, and fail() says what failed with the end of that output (report_failure) and exits with
# status 1. A test with more to show on a failure defines its own fail() afterwards.
begin_program_test() {
    APP="$1"
    PID=""
    SCRATCH=()
    scratch_file OUT
    fail() {
        report_failure "$@"
        exit 1
    }
    use_bundle_copy
    NAME="$(bundle_name "$APP")"
}
# A file (scratch_file VAR [SUFFIX]) or a folder (scratch_dir VAR) of the temporary folder, named in
# the variable VAR and removed when the script exits.
scratch_file() {
    local made
    made="$(mktemp ${2:+--suffix="$2"})" || fail "cannot make a temporary file"
    SCRATCH+=("$made")
    printf -v "$1" '%s' "$made"
}
scratch_dir() {
    local made
    made="$(mktemp -d)" || fail "cannot make a temporary folder"
    SCRATCH+=("$made")
    printf -v "$1" '%s' "$made"
}

# Waits for the control window and RENDER as wait_for_control_window does (with the patterns given)
# and keeps the control window's id in CID; fail() when there is none.
expect_control_window() {
    wait_for_control_window "$NAME" "$@"
    CID="$(window_id "$NAME")"
    [ -n "$CID" ] || fail "no control window"
}
# Starts the program (start_program) and waits for its windows (expect_control_window).
start_with_control_window() {
    start_program
    expect_control_window "$@"
}

# Moves the test onto a copy of the bundle of $APP in a folder of its own (same bundle name), so
# nothing the test or the program writes (presets.xml, presets/) lands in the build, and someone
# starting the build's program meanwhile gets what the build made. APP then names the copy's program.
# The copy goes when the script exits, with the scratch files, by an EXIT trap (end_program_test); a
# test that sets its own trap calls end_program_test from it. A test killed outright leaves them in
# the temporary folder only.
use_bundle_copy() {
    local bundle name
    bundle="$(dirname "$(dirname "$(dirname "$APP")")")"
    name="$(basename "$bundle")"
    BUNDLE_COPY_DIR="$(mktemp -d "${TMPDIR:-/tmp}/nuvix-bundle.XXXXXX")"
    trap end_program_test EXIT
    cp -a "$bundle" "$BUNDLE_COPY_DIR/$name" || fail "cannot copy the bundle $bundle"
    APP="$BUNDLE_COPY_DIR/$name/Contents/MacOS/$(basename "$APP")"
}
# A program the test started and that still runs goes first: a test ended from outside (a ctest
# timeout, a killed run) would otherwise leave it running on a bundle that is no longer there.
remove_bundle_copy() {
    if [ -n "${PID:-}" ] && kill -0 "$PID" 2>/dev/null; then kill -KILL "$PID" 2>/dev/null; fi
    if [ -n "${BUNDLE_COPY_DIR:-}" ]; then rm -rf "$BUNDLE_COPY_DIR"; fi
    BUNDLE_COPY_DIR=""
}
# What goes when the script exits: the program if it still runs, the bundle copy, the scratch files.
end_program_test() {
    remove_bundle_copy
    if [ -n "${SCRATCH[*]:-}" ]; then rm -rf "${SCRATCH[@]}"; fi
    SCRATCH=()
}
# The bundle folder of the program at $APP.
bundle_dir() { dirname "$(dirname "$(dirname "$APP")")"; }

# The windows of the display, as xwininfo lists them: the top-level ones and those inside them, where
# a window manager keeps each program window in a frame of its own. Listing a window's name fails
# when the window goes away meanwhile (one of the program's own, or another test's on a shared
# display): the listing is then taken again, up to 20 times.
top_level_windows() {
    local list
    for _ in $(seq 1 20); do
        list="$(xwininfo -root -tree 2>/dev/null)" && { printf '%s\n' "$list"; return 0; }
        sleep 0.05
    done
    return 1
}

# The id of the program window titled $1 (empty when there is none).
window_id() { top_level_windows | grep -F "\"$1\": (" | head -1 | awk '{print $1}'; }

# X Y WIDTH HEIGHT of the top-level window titled $1 (empty when there is none).
window_geometry() {
    local id
    id="$(window_id "$1")"
    [ -n "$id" ] || return 0
    xwininfo -id "$id" 2>/dev/null |
        awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} /Width:/ {w = $2} /Height:/ {h = $2} END {if (w != "") print x, y, w, h}'
}
# WIDTHxHEIGHT of the top-level window titled $1, for example 1024x768 (empty when there is none).
window_size() { window_geometry "$1" | awk '{print $3 "x" $4}'; }
# The screen's WIDTH HEIGHT.
screen_size() { xwininfo -root | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}'; }

# Waits up to 60 s for the control window titled $1 and RENDER, and for the control window's first
# "MIDI " line and each further pattern given in the output; fail() if the program ends first.
# Returns when the time is up as well: the test's own checks then say what is missing.
wait_for_control_window() {
    local name="$1" pattern ready
    shift
    for _ in $(seq 1 300); do
        ready=0
        if [ -n "$(window_id "$name")" ] && [ -n "$(window_id RENDER)" ]; then
            ready=1
            for pattern in "$@" "^MIDI "; do
                grep -q "$pattern" "$OUT" || { ready=0; break; }
            done
        fi
        [ "$ready" -eq 1 ] && return 0
        kill -0 "$PID" 2>/dev/null || fail "the program ended early"
        sleep 0.2
    done
    return 0
}

# Waits up to 60 s until the run loop comes round: 'p' pressed in RENDER (it prints the preset mod
# and changes nothing) shows up as one more "Preset Mod" line. A signal sent then is honoured by the
# loop, where one sent during a heavy frame (the start-up, a full-screen switch, a resize on a loaded
# machine) may outlast the 2 s after which the quit watchdog ends the program with status 1.
wait_until_responsive() {
    local before rid
    before=$(grep -c "^Preset Mod : " "$OUT")
    rid="$(window_id RENDER)"
    xdotool windowfocus --sync "$rid" 2>/dev/null || xdotool windowfocus "$rid"
    xdotool key p
    for _ in $(seq 1 600); do
        [ "$(grep -c "^Preset Mod : " "$OUT")" -gt "$before" ] && return 0
        kill -0 "$PID" 2>/dev/null || fail "the program ended early"
        sleep 0.1
    done
    fail "the run loop did not take a key within 60 s"
}

# Waits up to $2 seconds (60 unless given) for a line of the program's output matching the basic
# regular expression $1; fail() if the program ends first or the time is up.
wait_for_line() {
    local tries=$((${2:-60} * 10))
    for _ in $(seq 1 "$tries"); do
        grep -q -- "$1" "$OUT" && return 0
        kill -0 "$PID" 2>/dev/null || fail "the program ended early"
        sleep 0.1
    done
    fail "no line '$1' within ${2:-60} s"
}

# A picture of the rectangle (x, y, width, height) of the control window $CID, into the file $5.
shoot_zone() { import -window "$CID" -crop "${3}x${4}+$1+$2" +repage "$5"; }
# Waits up to 60 s until the control window draws the rectangle (x, y, width, height) otherwise
# than the picture $5 shows it (taken with shoot_zone before): a control frame has drawn what the
# input before asked for. $6 says what is awaited.
wait_for_zone_change() {
    local now="$5.now.png"
    for _ in $(seq 1 300); do
        shoot_zone "$1" "$2" "$3" "$4" "$now"
        [ "$(compare -metric AE "$5" "$now" null: 2>&1 | awk '{print $1}')" != 0 ] && { rm -f "$now"; return 0; }
        kill -0 "$PID" 2>/dev/null || fail "the program ended early"
        sleep 0.2
    done
    fail "the control window did not show $6 within 60 s"
}

# Waits up to 30 s for the status line of the control window $CID, read from screenshots with the
# screenText program $READ_TEXT on the baseline $2 (90 on the options tab, 70 on the others), to say
# $1: alone, or followed by its place among several notices taking turns (" (2/3)"). A notice too
# long for the line goes on 13 pixels below, broken at a blank or inside a long word (a path).
expect_status_line() {
    local want="$1" shot now="" first second joined
    shot="$(mktemp --suffix=.png)"
    for _ in $(seq 1 100); do
        if import -window "$CID" "$shot" 2>/dev/null; then
            first="$("$READ_TEXT" "$shot" 24 "$2" DD8888 89)"
            second="$("$READ_TEXT" "$shot" 24 $(($2 + 13)) DD8888 89)"
            now="$first${second:+ $second}"
            for joined in "$now" "$first$second"; do
                if [ "$joined" = "$want" ] || [[ "$joined" =~ ^"$want"\ \([0-9]+/[0-9]+\)$ ]]; then
                    rm -f "$shot"
                    return 0
                fi
            done
        fi
        kill -0 "$PID" 2>/dev/null || break
        sleep 0.3
    done
    rm -f "$shot"
    fail "the status line reads \"$now\", expected \"$want\""
}

# The pointer on the control window $CID at (x, y), with time for a control frame to see it.
pointer_at() { xdotool mousemove --window "$CID" "$1" "$2"; sleep 0.3; }
# A click on the control window $CID at (x, y).
click() {
    pointer_at "$1" "$2"
    xdotool click 1
    sleep 0.5
}
# Replaces the text of the field under (x, y) of the control window $CID by $3: the click gives
# it the keys that follow.
type_into() {
    click "$1" "$2"
    xdotool key End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
    xdotool type --delay 60 "$3"
}
# The output window's size as the X server reports it, for example 1024x768.
render_size() { window_size RENDER; }
# Waits up to 60 s for RENDER to report the size $1; $2 says after what. A resize on a loaded machine
# takes seconds (the output's buffers are made again at the new size).
expect_size() {
    for _ in $(seq 1 300); do
        [ "$(render_size)" = "$1" ] && return 0
        kill -0 "$PID" 2>/dev/null || fail "the program ended early"
        sleep 0.2
    done
    fail "RENDER is $(render_size), expected $1 after $2"
}

# Waits up to 60 s for the window titled $2 (RENDER unless given) to stand at $1, as "X,Y
# WIDTHxHEIGHT" of its content (for example "0,0 480x480").
expect_place() {
    local x y w h title="${2:-RENDER}"
    for _ in $(seq 1 300); do
        read -r x y w h < <(window_geometry "$title")
        [ "$x,$y ${w}x$h" = "$1" ] && return 0
        kill -0 "$PID" 2>/dev/null || fail "the program ended early"
        sleep 0.2
    done
    fail "$title at $x,$y ${w}x$h, expected $1"
}

# LEFT RIGHT TOP BOTTOM of the frame a window manager put around the window titled $1 (its
# _NET_FRAME_EXTENTS; where it publishes none, the distances to the window's top-level ancestor, the
# frame window of a window manager that reparents; 0 0 0 0 without one).
frame_extents() {
    local extents id top parent x y w h fx fy fw fh
    id="$(window_id "$1")"
    extents="$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ,)"
    if [ -z "$extents" ] && [ -n "$id" ]; then
        top="$id"
        for _ in $(seq 1 10); do
            parent="$(xwininfo -children -id "$top" 2>/dev/null | awk '/Parent window id:/ {print $4}')"
            [ -z "$parent" ] || xwininfo -children -id "$top" | grep -q "Parent window id: $parent (the root window)" && break
            top="$parent"
        done
        if [ "$top" != "$id" ]; then
            read -r x y w h < <(window_geometry "$1")
            read -r fx fy fw fh < <(xwininfo -id "$top" |
                awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}')
            extents="$((x - fx)) $((fx + fw - x - w)) $((y - fy)) $((fy + fh - y - h))"
        fi
    fi
    echo "${extents:-0 0 0 0}"
}
# X Y WIDTH HEIGHT of the window titled $1 with its window manager's frame.
frame_geometry() {
    local x y w h l r t b
    read -r x y w h < <(window_geometry "$1")
    read -r l r t b < <(frame_extents "$1")
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}
# Fails unless the window titled $1, frame included, lies fully on the screen.
expect_on_screen() {
    local x y w h sw sh
    read -r x y w h < <(frame_geometry "$1")
    read -r sw sh < <(screen_size)
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$sw" ] && [ $((y + h)) -le "$sh" ] ||
        fail "$1 at $x,$y ${w}x$h with its frame is not fully on the ${sw}x$sh screen"
}
# Fails when the windows titled $1 and $2, frames included, overlap.
expect_apart() {
    local ax ay aw ah bx by bw bh
    read -r ax ay aw ah < <(frame_geometry "$1")
    read -r bx by bw bh < <(frame_geometry "$2")
    [ $((ax + aw)) -le "$bx" ] || [ $((bx + bw)) -le "$ax" ] || [ $((ay + ah)) -le "$by" ] ||
        [ $((by + bh)) -le "$ay" ] || fail "$1 at $ax,$ay ${aw}x$ah covers $2 at $bx,$by ${bw}x$bh or is covered"
}
# Fails unless the window titled $1 lies above the one titled $2 in the window manager's stacking
# order (_NET_CLIENT_LIST_STACKING, bottom to top).
expect_above() {
    local upper lower id at=0 upperAt=-1 lowerAt=-1
    upper=$(($(window_id "$1"))) lower=$(($(window_id "$2")))
    for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr , ' '); do
        [ $((id)) -eq "$upper" ] && upperAt=$at
        [ $((id)) -eq "$lower" ] && lowerAt=$at
        at=$((at + 1))
    done
    [ "$lowerAt" -ge 0 ] && [ "$upperAt" -gt "$lowerAt" ] || fail "$1 is not above $2 in the stacking order"
}

# Starts the window manager $1 (openbox unless given: openbox, fluxbox, icewm, i3 or xfwm4) as the
# display's, with the system's settings only (a home of its own, holding none; i3 on its stock
# settings without the first-run wizard, xfwm4 on a session bus of its own), and waits until it
# has started; WM_PID is its process id. The test calls stop_window_manager when it ends (from its
# EXIT trap too).
start_window_manager() {
    local wm="${1:-openbox}"
    WM_HOME="$(mktemp -d "${TMPDIR:-/tmp}/nuvix-wm.XXXXXX")"
    case "$wm" in
    openbox)
        HOME="$WM_HOME" XDG_CONFIG_HOME="$WM_HOME/.config" openbox --startup "touch $WM_HOME/started" \
            >"$WM_HOME/log" 2>&1 &
        ;;
    i3)
        grep -v '^exec i3-config-wizard' /etc/i3/config >"$WM_HOME/i3config"
        HOME="$WM_HOME" XDG_CONFIG_HOME="$WM_HOME/.config" i3 -c "$WM_HOME/i3config" >"$WM_HOME/log" 2>&1 &
        ;;
    xfwm4)
        HOME="$WM_HOME" XDG_CONFIG_HOME="$WM_HOME/.config" dbus-run-session xfwm4 >"$WM_HOME/log" 2>&1 &
        ;;
    *)
        HOME="$WM_HOME" XDG_CONFIG_HOME="$WM_HOME/.config" "$wm" >"$WM_HOME/log" 2>&1 &
        ;;
    esac
    WM_PID=$!
    # openbox says it has started; the others are taken to have once they name themselves on the
    # root window as the managing client.
    for _ in $(seq 1 300); do
        if [ "$wm" = openbox ]; then
            [ -e "$WM_HOME/started" ] && return 0
        else
            xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
        fi
        kill -0 "$WM_PID" 2>/dev/null || fail "$wm ended as it started: $(cat "$WM_HOME/log")"
        sleep 0.1
    done
    fail "$wm did not start within 30 s"
}
stop_window_manager() {
    if [ -n "${WM_PID:-}" ]; then
        kill "$WM_PID" 2>/dev/null
        wait "$WM_PID" 2>/dev/null
    fi
    if [ -n "${WM_HOME:-}" ]; then rm -rf "$WM_HOME"; fi
    WM_PID="" WM_HOME=""
}

# Sends SIGTERM and expects the program to end with status 0.
expect_clean_exit_on_sigterm() {
    kill -TERM "$PID"
    wait "$PID"
    RC=$?
    [ "$RC" -eq 0 ] || fail "exit status $RC after SIGTERM"
}

# Gives the program 60 s to end after $1 (what the test sent it) and expects status 0. The program
# itself ends within seconds (its watchdog sees to that); the rest is room for a busy machine.
expect_clean_exit_after() {
    for _ in $(seq 1 600); do
        kill -0 "$PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$PID" 2>/dev/null && fail "still running after $1"
    wait "$PID"
    RC=$?
    [ "$RC" -eq 0 ] || fail "exit status $RC after $1"
}

expect_no_sanitizer_report() {
    if grep -q -E "AddressSanitizer|LeakSanitizer|runtime error:" "$OUT"; then fail "sanitizer report"; fi
}
