#!/usr/bin/env bash
# Runs the built updater on the current X display over a copy of its bundle, with the NUVIX it
# carries and the digest the build wrote beside it, then with that file cut to 1 MB, replaced by a
# 6-byte text, replaced by a folder, and intact without its digest. Each run updates one bundle given
# on the command line (with a trailing slash, as shell completion types it): only an intact carried
# file is installed, every refusal says why, and the updater keeps running.
set -u
UPDATER="$1"
WORK="$(mktemp -d)"
cp -a "$(dirname "$(dirname "$(dirname "$UPDATER")")")" "$WORK/NUVIX-UPDATER.app"
RUN="$WORK/NUVIX-UPDATER.app/Contents/MacOS/NUVIX-UPDATER"
PAYLOAD="$WORK/NUVIX-UPDATER.app/Contents/Update/NUVIX"
DIGEST="$PAYLOAD.sha256"
OUT="$WORK/out"
PID=""
fail() {
    echo "FAIL: $*"; echo "--- updater output ---"; tail -20 "$OUT"
    [ -n "$PID" ] && kill -KILL "$PID" 2>/dev/null
    rm -rf "$WORK"; exit 1
}
[ -f "$DIGEST" ] || fail "the build wrote no digest beside the carried NUVIX"
(cd "$(dirname "$PAYLOAD")" && sha256sum -c --status NUVIX.sha256) || fail "the digest does not match the carried NUVIX"
cp -p "$PAYLOAD" "$WORK/intact"
cp -p "$DIGEST" "$WORK/intact.sha256"

# Waits up to 60 s for a line of the updater's output matching the basic regular expression $1.
wait_for_output() {
    for _ in $(seq 1 600); do
        grep -q -- "$1" "$OUT" && return 0
        kill -0 "$PID" 2>/dev/null || fail "the updater ended: $(tail -1 "$OUT")"
        sleep 0.1
    done
    fail "no line '$1' within 60 s"
}

# Updates a fresh bundle $WORK/Target.app; $1 is the result the line must give (0 or 1).
update_once() {
    rm -rf "$WORK/Target.app"
    mkdir -p "$WORK/Target.app/Contents/MacOS"
    printf 'old executable' >"$WORK/Target.app/Contents/MacOS/NUVIX"
    chmod 755 "$WORK/Target.app/Contents/MacOS/NUVIX"
    # Emptied here: the background job truncates the file only once it runs, and until then the
    # previous run's lines would be read as this one's.
    : >"$OUT"
    "$RUN" "$WORK/Target.app/" >"$OUT" 2>&1 &
    PID=$!
    wait_for_output "^Is update ? : "
    grep -qx "Is update ? : $1" "$OUT" || fail "expected \"Is update ? : $1\""
    # A refusal's reason comes on the line after the result.
    [ "$1" = 1 ] || wait_for_output "^Not updated: "
    grep -qx "Try to update in : $WORK/Target.app" "$OUT" || fail "the trailing slash was not taken as the bundle"
    # The updater goes on after the drop (no uncaught exception, no abort).
    for _ in 1 2 3 4 5; do
        kill -0 "$PID" 2>/dev/null || fail "the updater ended after the drop"
        sleep 0.1
    done
    kill -TERM "$PID"
    wait "$PID" 2>/dev/null
    PID=""
}

# Checks the refusal line ($1, a fixed text it must hold) and that the old executable stayed.
expect_refused() {
    grep -A1 -x "Is update ? : 0" "$OUT" | grep -q "^Not updated: .*$1" || fail "no reason holding \"$1\""
    [ "$(cat "$WORK/Target.app/Contents/MacOS/NUVIX")" = "old executable" ] || fail "the old executable was replaced"
}

update_once 1
cmp -s "$WORK/intact" "$WORK/Target.app/Contents/MacOS/NUVIX" || fail "the intact NUVIX was not installed"

head -c 1048576 "$WORK/intact" >"$PAYLOAD"
update_once 0
expect_refused "is not a whole executable for this machine: it is cut short"

printf 'hello\n' >"$PAYLOAD"
update_once 0
expect_refused "it has no ELF header"

rm -f "$PAYLOAD"
mkdir "$PAYLOAD"
update_once 0
expect_refused "Contents/Update/NUVIX is a directory"

rmdir "$PAYLOAD"
cp -p "$WORK/intact" "$PAYLOAD"
rm -f "$DIGEST"
update_once 1
cmp -s "$WORK/intact" "$WORK/Target.app/Contents/MacOS/NUVIX" || fail "the intact NUVIX without digest was not installed"

rm -rf "$WORK"
echo "updater with an intact, a cut, a text and a folder as its carried NUVIX: ok"
