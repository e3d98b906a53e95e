#!/usr/bin/env bash
# Configures and builds the suite into build/ (or $VARNEX_BUILD_DIR), warnings as errors; only the
# targets named in $VARNEX_TARGETS (separated by blanks) when it is set.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${VARNEX_BUILD_DIR:-build}"
# A compiler cache, where installed, makes the next build of the same sources quick.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${VARNEX_BUILD_TYPE:-RelWithDebInfo}" \
  -DVARNEX_WERROR=ON "${launcher[@]}" "$@" >/dev/null
targets=()
for t in ${VARNEX_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build_dir" "${targets[@]}"
