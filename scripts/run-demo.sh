#!/usr/bin/env bash
# Installs what is missing, builds, and starts the configurator on a simulated device.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# The programs the demo starts and their data; the tests and benchmarks are left for test.sh.
VARNEX_TARGETS="Varnex varnex_sim varnexctl varnex_data" scripts/build.sh
bin="${VARNEX_BUILD_DIR:-build}/bin"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  # The configurator starts varnex_sim itself, uses its COM number and ends it on exit.
  exec "$bin/Varnex" --demo "$@"
fi

# No desktop to show a window on: talk to a simulated device on the command line instead.
echo "No display found; talking to a simulated device with varnexctl instead."
work="$(mktemp -d)"
portmap="$work/ports.conf"
coproc SIM { exec "$bin/varnex_sim" --register --portmap "$portmap" --sample-config; }
# The simulator first (it takes its entry out of the port map), then the folder.
trap 'kill "$SIM_PID" 2>/dev/null && wait "$SIM_PID" 2>/dev/null; rm -rf "$work"' EXIT
read -r terminal <&"${SIM[0]}"
read -r com <&"${SIM[0]}"
echo "Simulated Varnex on $terminal, listed as $com"
"$bin/varnexctl" --portmap "$portmap" --port "${com#COM}" version
echo "Reading its configuration:"
"$bin/varnexctl" --portmap "$portmap" --port "${com#COM}" read "$work/device.vnx" --log-dir "$work"
"$bin/varnexctl" show "$work/device.vnx"
