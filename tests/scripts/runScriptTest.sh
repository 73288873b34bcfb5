#!/usr/bin/env bash
# The first start builds only the programs: scripts/run.sh, with stand-ins for cmake and for the
# program in a build folder of its own, asks for the target nuvix_programs and then starts NUVIX;
# that target, as the build in $2 would build it from nothing, makes both programs and what their
# bundles carry (the interface pictures, the tunnel models, the carried NUVIX) and nothing of the
# tests or the benchmarks.
set -u
SOURCE="$1"
BUILD="$2"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir -p "$WORK/bin" "$WORK/build/NUVIX.app/Contents/MacOS"
cat >"$WORK/bin/cmake" <<STANDIN
#!/usr/bin/env bash
echo "cmake \$*" >>"$WORK/calls"
STANDIN
cat >"$WORK/build/NUVIX.app/Contents/MacOS/NUVIX" <<STANDIN
#!/usr/bin/env bash
echo "NUVIX started" >>"$WORK/calls"
STANDIN
chmod +x "$WORK/bin/cmake" "$WORK/build/NUVIX.app/Contents/MacOS/NUVIX"
PATH="$WORK/bin:$PATH" NUVIX_BUILD_DIR="$WORK/build" DISPLAY=:0 bash "$SOURCE/scripts/run.sh" ||
    fail "run.sh ended with status $?"
BUILDS="$(grep -c '^cmake --build' "$WORK/calls")"
[ "$BUILDS" -eq 1 ] || fail "$BUILDS builds asked for: $(cat "$WORK/calls")"
grep -q -x "cmake --build $WORK/build --parallel [0-9]* --target nuvix_programs" "$WORK/calls" ||
    fail "the build asked for is not the programs' target: $(grep '^cmake --build' "$WORK/calls")"
[ "$(tail -1 "$WORK/calls")" = "NUVIX started" ] || fail "NUVIX was not started after the build"

ninja -C "$BUILD" -t commands nuvix_programs >"$WORK/commands" || fail "no target nuvix_programs in $BUILD"
if grep -q -E "(^| |/)(tests|bench)/" "$WORK/commands"; then
    fail "the programs' target builds tests or benchmarks: $(grep -E "(^| |/)(tests|bench)/" "$WORK/commands" | head -3)"
fi
for made in "-o NUVIX.app/Contents/MacOS/NUVIX " "-o NUVIX-UPDATER.app/Contents/MacOS/NUVIX-UPDATER " \
    "nuvixImages " "makeTunnelModels " "carryExecutable.cmake"; do
    grep -q -F -- "$made" "$WORK/commands" || fail "the programs' target does not run '$made'"
done
echo "run.sh builds the programs' target, which makes the bundles without the tests and benchmarks: ok"
