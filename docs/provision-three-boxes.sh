#!/usr/bin/env bash
# An installer's provisioning run: three boxes from one template, against three simulated
# devices. new -> set (template) -> set (per box) -> check -> write (verified) -> history.
# Usage: docs/provision-three-boxes.sh [BIN_DIR]   (default: build/bin of this tree)
set -euo pipefail

bin=${1:-$(cd "$(dirname "$0")/.." && pwd)/build/bin}
ctl="$bin/varnexctl"
work=$(mktemp -d)
sims=()
cleanup() {
  for pid in "${sims[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A program folder, settings and port map of this run's own, so that nothing of the user's is
# touched and the history shows only this run.
export VARNEX_HOME="$work/home" XDG_CONFIG_HOME="$work/config" VARNEX_PORTMAP="$work/ports.conf"
export XDG_STATE_HOME="$work/state"
mkdir -p "$VARNEX_HOME"
cp "$bin/varnex_sprache_standard.ini" "$VARNEX_HOME/"

# Three boxes on COM numbers of their own; each keeps what it is given in boxN-device.vnx.
coms=()
for box in 1 2 3; do
  "$bin/varnex_sim" --register --name "box$box" --config "$work/box$box-device.vnx" \
    >"$work/sim$box.out" &
  sims+=($!)
done
for box in 1 2 3; do
  for _ in $(seq 200); do
    [ "$(wc -l <"$work/sim$box.out")" -ge 2 ] && break
    sleep 0.05
  done
  com=$(sed -n 2p "$work/sim$box.out")
  [ -n "$com" ] || { echo "simulator $box did not start" >&2; exit 1; }
  coms+=("${com#COM}")
done

echo "== template"
"$ctl" new -o "$work/template.vnx"
"$ctl" set "$work/template.vnx" ring_time=45 \
  'admins[0].name=Leitstelle' 'admins[0].phone=+49-30-1234567' \
  'inputs[0].trigger=Öffner' 'inputs[0].delay=5' \
  'inputs[0].calls[0].name=Wachdienst' 'inputs[0].calls[0].phone=+49-30-110110' \
  'inputs[0].message=Alarm,50,Eingang,50,101'

for box in 1 2 3; do
  echo "== box $box on COM${coms[box - 1]}"
  config="$work/box$box.vnx"
  "$ctl" set "$work/template.vnx" "msn=55500$box" "outputs[0].msn=55510$box" \
    'outputs[0].action=Impuls 1000 ms' -o "$config"
  "$ctl" check "$config"
  "$ctl" --port "${coms[box - 1]}" write "$config" --verify
  cmp "$config" "$work/box$box-device.vnx"
  [ "$("$ctl" get "$work/box$box-device.vnx" msn)" = "55500$box" ]
done

echo "== history"
"$ctl" history | tee "$work/history.txt"
for box in 1 2 3; do
  grep -q "55500$box" "$work/history.txt" || { echo "box $box's write is not in the history" >&2; exit 1; }
done
echo "three boxes provisioned"
