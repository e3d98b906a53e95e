#!/usr/bin/env bash
# The translations are complete: lupdate, run over copies of the .ts files, finds no text that is
# unfinished (new in the sources or never translated) or vanished (no longer in the sources).
#   ts_complete.sh <lupdate> <source folder> <lupdate options and folders>...
set -euo pipefail
lupdate=$1
source_dir=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
faults=0
for ts in "$source_dir"/translations/varnex_*.ts; do
  copy="$work/$(basename "$ts")"
  cp "$ts" "$copy"
  (cd "$source_dir" && "$lupdate" "$@" -ts "$copy" >/dev/null)
  # Each message's source and the state of its translation, one line each.
  bad=$(awk '/<source>/ { s = $0 } /<translation[^>]*type="(unfinished|vanished|obsolete)"/ {
               match($0, /type="[a-z]+"/); print substr($0, RSTART, RLENGTH) ": " s }' "$copy")
  if [ -n "$bad" ]; then
    echo "$(basename "$ts"):"
    echo "$bad"
    faults=$((faults + $(echo "$bad" | wc -l)))
  fi
  if ! cmp -s "$ts" "$copy"; then
    echo "$(basename "$ts") is not as lupdate keeps it (run: ninja varnex_lupdate):"
    diff "$ts" "$copy" | head -20
    faults=$((faults + 1))
  fi
done
echo "translation faults: $faults"
[ "$faults" -eq 0 ]
