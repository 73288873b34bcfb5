#!/usr/bin/env bash
# Prints the ids of the built-in presets, one a line, as the preview tool lists them; fails, printing
# nothing, when the tool fails or its list is not the 90 built-in ids (short, empty lines, repeats).
# Usage: scripts/preview-ids.sh TOOL     (make-previews.sh reads its default ids through this)
set -euo pipefail
tool=${1:?usage: preview-ids.sh TOOL}
expected=90
# A plain assignment, so a failing tool ends the script here (a process substitution would not).
list=$("$tool" --list) || {
  echo "preview-ids: $tool --list failed" >&2
  exit 1
}
mapfile -t ids <<<"$list"
if [ "${#ids[@]}" -ne "$expected" ]; then
  echo "preview-ids: $tool --list gave ${#ids[@]} ids, not $expected" >&2
  exit 1
fi
declare -A seen=()
for id in "${ids[@]}"; do
  if [ -z "$id" ] || [ -n "${seen[$id]:-}" ]; then
    echo "preview-ids: $tool --list gave an empty or repeated id \"$id\"" >&2
    exit 1
  fi
  seen[$id]=1
done
printf '%s\n' "${ids[@]}"
