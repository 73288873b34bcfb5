#!/usr/bin/env bash
# Starts the NUVIX program on a bundle its user may not write, without presets.xml: run as root, the
# bundle is root's and the program runs as user nobody; run as another user, the user's own bundle
# and its folder are made read-only. On the control tab, the one shown at launch, it presses save,
# drops a preset on the window (xdndDrop, $3) and presses clone. The start must not promise that
# the first save writes the file, and each refusal must be said with its cause on the console and on
# the control tab's status line, read back from a screenshot with screenText ($2).
set -u
. "$(dirname "${BASH_SOURCE[0]}")/../support/programTest.sh"
begin_program_test "$1"
READ_TEXT="$2"
DROP="$3"
B="$(bundle_dir)"
PARENT="$(dirname "$B")"
rm -f "$B/presets.xml"
mkdir "$PARENT/src"
printf 'void main() { gl_FragColor = vec4(1.0); }\n' >"$PARENT/src/wave.frag"
chmod 755 "$PARENT" "$PARENT/src"
# Writable again first, so that the copy can be removed.
trap 'chmod u+w "$PARENT" "$B" "$B/presets" 2>/dev/null; end_program_test' EXIT
RUN_AS=()
if [ "$(id -u)" -eq 0 ]; then
    # Root's bundle for user nobody, who needs a home and the display's cookie of its own.
    scratch_dir NOBODY_HOME
    chown 65534:65534 "$NOBODY_HOME"
    ENV=(HOME="$NOBODY_HOME")
    if [ -n "${XAUTHORITY:-}" ] && [ -f "$XAUTHORITY" ]; then
        install -o 65534 -g 65534 -m 600 "$XAUTHORITY" "$NOBODY_HOME/.Xauthority"
        ENV+=(XAUTHORITY="$NOBODY_HOME/.Xauthority")
    fi
    RUN_AS=(setpriv --reuid=65534 --regid=65534 --clear-groups env "${ENV[@]}")
    if ! "${RUN_AS[@]}" true; then
        echo "bundle not writable: skipped, this machine cannot run a program as user nobody"
        exit 0
    fi
    FOLDER_WHY="belongs to root (uid 0) with mode rwxr-xr-x, which user nobody (uid 65534) may not write"
    FOLDER_BRIEF="belongs to root, which user nobody may not write"
else
    chmod a-w "$B" "$B/presets" "$PARENT"
    FOLDER_WHY="is read-only (mode r-xr-xr-x)"
    FOLDER_BRIEF="$FOLDER_WHY, nothing written"
fi

"${RUN_AS[@]}" "$APP" >"$OUT" 2>&1 &
PID=$!
expect_control_window
wait_for_line "^presets.xml is not there yet (in $B/): a first start, with the defaults; a save writes nothing while its folder $B $FOLDER_WHY$" 10
xdotool windowfocus "$CID"
sleep 0.3

click 631 36 # save
wait_for_line "^error with data folder / presets.xml : not saved to $B/presets.xml: its folder $B $FOLDER_WHY, nothing written$"
expect_status_line "presets.xml not saved: its folder $B $FOLDER_BRIEF" 70

"$DROP" "$CID" "$PARENT/src/wave.frag" || fail "the drop did not go through"
wait_for_line "^Import failed, cannot copy $PARENT/src/wave.frag to $B/presets/wave.frag : Permission denied$"
expect_status_line "Import failed, cannot copy wave.frag into $B/presets : Permission denied" 70

click 704 36 # clone
CLONE="Clone failed: cannot create $PARENT/$NAME-Clone1.app: Permission denied"
wait_for_line "^$CLONE$"
expect_status_line "$CLONE" 70
[ -e "$PARENT/$NAME-Clone1.app" ] && fail "a clone was left"
[ -e "$B/presets.xml" ] && fail "a presets.xml was written"

expect_clean_exit_on_sigterm
expect_no_sanitizer_report
echo "bundle not writable: the save, the drop and the clone said with their causes on the control tab: ok"
