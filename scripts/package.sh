#!/usr/bin/env bash
# Builds the Debian package as a packager does: the programs only (no tests, no benchmarks), with
# Debian's default build flags and hardening, immediate binding included (dpkg-buildflags), in
# build-deb/ (or $VARNEX_DEB_BUILD_DIR). Prints the package's path. Arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${VARNEX_DEB_BUILD_DIR:-build-deb}"
export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
flags() { dpkg-buildflags --get "$1"; }
# Given on every run, not only the first: CMake keeps a tree's first flags otherwise.
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=None -DVARNEX_BUILD_TESTS=OFF \
  -DVARNEX_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
  -DCMAKE_C_FLAGS="$(flags CPPFLAGS) $(flags CFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" -DCMAKE_SHARED_LINKER_FLAGS="$(flags LDFLAGS)" \
  "$@" >/dev/null
cmake --build "$dir"
cd "$dir"
rm -f ./*.deb
cpack -G DEB >/dev/null
ls "$PWD"/*.deb
