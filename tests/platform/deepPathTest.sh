#!/usr/bin/env bash
# A copy of the bundle in a folder deeper than PATH_MAX: the program cannot read its own path
# (/proc/self/exe), says so in one line and ends with status 1, reading and writing nothing of the
# bundle (no presets.xml, no file changed), instead of taking "/" as its bundle.
set -u
APP="$1"
TOP="$(mktemp -d "${TMPDIR:-/tmp}/nuvix-deep.XXXXXX")"
trap 'cd / && rm -rf "$TOP"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}
BUNDLE="$(dirname "$(dirname "$(dirname "$APP")")")"
NAME="$(basename "$BUNDLE")"
# 18 folders of 250 characters, each made inside the one before: 4500 characters in all.
LONG="$(printf 'd%.0s' $(seq 1 250))"
cd "$TOP" || fail "no temporary folder"
for _ in $(seq 1 18); do
    mkdir "$LONG" && cd "$LONG" 2>/dev/null || fail "cannot make the deep folder"
done
cp -a "$BUNDLE" "./$NAME" || fail "cannot copy the bundle"
touch "$TOP/before"
OUT="$("./$NAME/Contents/MacOS/$(basename "$APP")" 2>&1 </dev/null)"
RC=$?
EXPECTED="NUVIX cannot start: the path of the running program cannot be read (/proc/self/exe: File name too long)"
[ "$RC" -eq 1 ] || fail "exit status $RC, expected 1; output: $(printf '%s\n' "$OUT" | head -5)"
[ "$OUT" = "$EXPECTED" ] || fail "the output is not the one line expected: $(printf '%s\n' "$OUT" | head -5)"
[ ! -e "./$NAME/presets.xml" ] || fail "presets.xml was written"
CHANGED="$(find "./$NAME" -newer "$TOP/before" | head -5)"
[ -z "$CHANGED" ] || fail "files of the bundle changed: $CHANGED"
echo ok
