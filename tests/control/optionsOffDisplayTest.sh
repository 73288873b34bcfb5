#!/usr/bin/env bash
# Starts the NUVIX program on a 10240 by 1200 X display of its own with a "presets.xml" from a larger
# desktop: the output at X 5000, Y 3000, above this display's top edge. RENDER must end fully on the
# display, moved by the launch's rule with its line. Then 'f' in RENDER asks for full screen on a
# display wider than the largest output size: refused, and said on the options tab's status line
# (read back from a screenshot with screenText, $2), not on the console only.
set -u
if [ -z "${NUVIX_WIDE_DISPLAY:-}" ]; then
    NUVIX_WIDE_DISPLAY=1 exec xvfb-run -a -s "-screen 0 10240x1200x24 -noreset" bash "$0" "$@"
fi
. "$(dirname "${BASH_SOURCE[0]}")/../support/programTest.sh"
begin_program_test "$1"
READ_TEXT="$2"
scratch_file SHOT .png
printf '<OPTIONS><WIDTH>1024</WIDTH><HEIGHT>768</HEIGHT><X>5000</X><Y>3000</Y></OPTIONS>\n' \
    >"$(bundle_dir)/presets.xml"

start_with_control_window "^> main : reposition render 5000/3000"
read -r SW SH < <(screen_size)
[ "${SW}x$SH" = "10240x1200" ] || fail "the display is ${SW}x$SH, expected 10240x1200"

# Top-left (5000, 3000) in screen coordinates (y up from the display's bottom) is 1800 pixels above
# the display: the nearest place fully on it keeps x and puts the top at the display's top, 1200.
PLACED="placed at (5000, 1200) 1024x768"
wait_for_line "^RENDER at (5000, 3000) 1024x768 would lie partly off the displays, $PLACED$" 30
expect_place "5000,0 1024x768"

# 'f' in RENDER: the display is wider than the largest output size.
wait_until_responsive
xdotool key f
REFUSED="full screen 10240x1200 refused: above the largest output size 8192, keeping 1024x768"
wait_for_line "^> main : $REFUSED$" 30

xdotool windowfocus "$CID"
click 470 36 # options tab button
wait_for_line "^Pressed active tab options$"
# The audio input's state may have a notice of its own there (a machine without a sound server);
# several notices take turns, 3 s each, the refusal first. A notice too long for the line (this one
# with its place number) goes on below it, at the baseline 103.
WANT="$REFUSED"
grep -q '^No audio input: ' "$OUT" && WANT="$REFUSED (1/2)"
NOW=""
for _ in $(seq 1 100); do
    if import -window "$CID" "$SHOT" 2>/dev/null; then
        NOW="$("$READ_TEXT" "$SHOT" 24 90 DD8888 89)"
        [ "${#WANT}" -gt 89 ] && NOW="$NOW $("$READ_TEXT" "$SHOT" 24 103 DD8888 89)"
    fi
    [ "$NOW" = "$WANT" ] && break
    sleep 0.3
done
[ "$NOW" = "$WANT" ] || fail "the status line reads \"$NOW\", expected \"$WANT\""
[ "$(window_size RENDER)" = "1024x768" ] || fail "RENDER is $(window_size RENDER) after the refusal"

expect_clean_exit_on_sigterm
expect_no_sanitizer_report
echo "options off the display: ok"
