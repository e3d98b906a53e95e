#!/usr/bin/env bash
# Configures and builds the suite into build/ (or $VARNEX_BUILD_DIR), warnings as errors; only the
# targets named in $VARNEX_TARGETS (separated by blanks) when it is set.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${VARNEX_BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${VARNEX_BUILD_TYPE:-RelWithDebInfo}" \
  -DVARNEX_WERROR=ON "$@" >/dev/null
targets=()
for t in ${VARNEX_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build_dir" "${targets[@]}"
