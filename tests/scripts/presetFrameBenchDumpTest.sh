#!/usr/bin/env bash
# presetFrameBench --dump with a relative folder, run from a folder of its own: the frame lands in
# that folder, under the current one; where the frame's file cannot be written (a folder of its
# name is in the way) the bench says so and ends with a non-zero status.
set -u
BENCH="$1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$WORK" || fail "no work folder"

"$BENCH" --dump=frames SL01 >out 2>err || fail "the bench ended with status $?: $(cat err)"
[ "$(head -c 8 frames/SL01.png | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] ||
    fail "no PNG at frames/SL01.png under the current folder: $(ls -R "$WORK"); $(cat err)"

mkdir -p blocked/SL01.png
"$BENCH" --dump=blocked SL01 >out 2>err && fail "the bench ended with status 0 though the frame was not saved"
grep -q -F "presetFrameBench: 1 frame could not be saved in $WORK/blocked" err ||
    fail "no line for the frame not saved: $(cat err)"
echo "--dump=DIR saves under the current folder and a frame not saved ends with a non-zero status: ok"
