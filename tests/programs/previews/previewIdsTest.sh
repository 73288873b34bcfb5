#!/usr/bin/env bash
# scripts/preview-ids.sh, through which make-previews.sh reads the ids to render: the real tool's
# list passes through whole; a tool that fails, aborts, lists 89 ids, an empty line or a repeated
# id makes it fail and print nothing, so make-previews.sh stops before rendering.
# Usage: previewIdsTest.sh TOOL SCRIPT
set -uo pipefail
tool=$1
script=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

# The real list: 90 lines, exactly what the tool prints.
if ! out=$(bash "$script" "$tool"); then
  echo "FAIL: the real tool's list was refused"
  fail=1
elif [ "$out" != "$("$tool" --list)" ] || [ "$(printf '%s\n' "$out" | wc -l)" -ne 90 ]; then
  echo "FAIL: the real tool's list did not pass through whole"
  fail=1
fi

# Stand-in tools, each printing what the case says: 89 of the real ids, all 90 with one blanked or
# one repeated, or the whole list followed by a failure or an abort.
"$tool" --list >"$work/ids"
fake() {
  printf '#!/usr/bin/env bash\n%s\n' "$2" >"$work/$1"
  chmod +x "$work/$1"
}
fake short "head -n 89 '$work/ids'"
fake blank "sed '5s/.*//' '$work/ids'"
fake repeat "sed '5s/.*/01/' '$work/ids'"
fake failing "cat '$work/ids'; exit 3"
fake aborting "cat '$work/ids'; kill -ABRT \$\$"
for name in short blank repeat failing aborting; do
  if out=$(bash "$script" "$work/$name" 2>"$work/$name.err"); then
    echo "FAIL: the $name list was taken"
    fail=1
  elif [ -n "$out" ]; then
    echo "FAIL: the $name list printed ids before failing"
    fail=1
  elif ! grep -q "^preview-ids: " "$work/$name.err"; then
    echo "FAIL: the $name list failed without saying why"
    fail=1
  fi
done

[ "$fail" -eq 0 ] && echo "PASS"
exit "$fail"
