#!/usr/bin/env bash
# The GL tests share one X server, whose clients come and go all the time. A server that resets
# when its last client leaves refuses the connections that arrive during the reset ("Failed to open
# display" within milliseconds of a test's start), so the run keeps it from resetting: this checks
# that the server behind DISPLAY was started with -noreset, as scripts/test.sh starts it.
set -u
fail() { echo "FAIL: $*"; exit 1; }
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY"
NUMBER="${DISPLAY#*:}"
NUMBER="${NUMBER%%.*}"
LOCK="/tmp/.X$NUMBER-lock"
[ -r "$LOCK" ] || fail "no lock file $LOCK for the display $DISPLAY"
SERVER="$(tr -d ' \n' <"$LOCK")"
[ -r "/proc/$SERVER/cmdline" ] || fail "the server of $DISPLAY (process $SERVER) is not readable"
ARGS="$(tr '\0' ' ' <"/proc/$SERVER/cmdline")"
case " $ARGS " in
*" -noreset "*) ;;
*) fail "the server of $DISPLAY resets when its last client leaves ($ARGS); start it with -noreset, as scripts/test.sh does" ;;
esac
echo "shared display: ok ($ARGS)"
