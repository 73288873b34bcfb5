#!/usr/bin/env bash
# Rebuilds the preview images of the 90 built-in presets into resources/previews.tar (committed; the
# build unpacks it into the bundle's data/images/) and into the build's bundle. Each preset is rendered in a
# process of its own through the output application under Xvfb with Mesa's software renderer, so an
# image depends only on its preset.
# Usage: scripts/make-previews.sh [ID ...]    (no ids: all 90). Build folder: $NUVIX_BUILD_DIR or build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR=${NUVIX_BUILD_DIR:-build}
ARCHIVE=resources/previews.tar
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${NUVIX_BUILD_TYPE:-RelWithDebInfo} >/dev/null
cmake --build "$BUILD_DIR" --parallel "$(nproc)" --target makePreviews
TOOL="$BUILD_DIR/programs/previews/makePreviews"

if [ $# -gt 0 ]; then
  ids=("$@")
else
  # Assigned first, so that a failing or short list stops the script before anything is rendered.
  list=$(bash scripts/preview-ids.sh "$TOOL")
  mapfile -t ids <<<"$list"
fi

export LIBGL_ALWAYS_SOFTWARE=1
# Work on the unpacked archive, so images not asked for stay as they are.
OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT
[ -f "$ARCHIVE" ] && tar -xf "$ARCHIVE" -C "$OUT"
LOG="$BUILD_DIR/make-previews.log"
: >"$LOG"
# One X server for all the runs; the inner loop starts the tool once per preset.
xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '
  set -o pipefail
  tool=$1; out=$2; log=$3; shift 3
  status=0
  for id in "$@"; do
    "$tool" "$out" "$id" 2>>"$log" | grep "^PREVIEW : " || { echo "make-previews: $id failed (see $log)"; status=1; }
  done
  exit $status
' make-previews "$TOOL" "$OUT" "$LOG" "${ids[@]}"

# Same names, order, times and owners every time, so an unchanged image leaves the archive unchanged.
(cd "$OUT" && tar --sort=name --mtime=@0 --owner=0 --group=0 --numeric-owner -cf - -- *.png) >"$ARCHIVE"
mkdir -p "$BUILD_DIR/NUVIX.app/data/images"
for id in "${ids[@]}"; do
  cp "$OUT/$id.png" "$BUILD_DIR/NUVIX.app/data/images/"
done
echo "make-previews: ${#ids[@]} images in $ARCHIVE"
