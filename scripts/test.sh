#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; before the tests, the Debian package
# with Debian's default flags and hardening (scripts/package.sh, build-deb/), which the install
# test checks; after them the programs as a Release (no tests: they only have to build without a
# warning); the core and varnexctl for Windows, tested under Wine; then the core tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz target for a few seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
scripts/package.sh -DVARNEX_WERROR=ON "${launcher[@]}"
export QT_QPA_PLATFORM=offscreen
(cd "${VARNEX_BUILD_DIR:-build}" && ctest --output-on-failure -j2 --timeout 300)

# What a user's Release build compiles; the optimiser at -O3 sees warnings that RelWithDebInfo
# does not (the hardening flags are package.sh's).
lean=(-G Ninja -DVARNEX_WERROR=ON -DVARNEX_BUILD_TESTS=OFF -DVARNEX_BUILD_BENCH=OFF "${launcher[@]}")
SECONDS=0
cmake -S . -B "${VARNEX_RELEASE_BUILD_DIR:-build-release}" -DCMAKE_BUILD_TYPE=Release \
  "${lean[@]}" >/dev/null
cmake --build "${VARNEX_RELEASE_BUILD_DIR:-build-release}"
echo "Release build: ${SECONDS} s"

# The core and varnexctl built for Windows (mingw-w64), packed as a zip, and tested under Wine
# against the simulator of the Linux build.
win="${VARNEX_WIN_BUILD_DIR:-build-win64}"
SECONDS=0
cmake -S . -B "$win" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNEX_WERROR=ON "${launcher[@]}" >/dev/null
cmake --build "$win" --target varnexctl core_tests_win32
(cd "$win" && cpack -G ZIP >/dev/null)
echo "Windows build: ${SECONDS} s"
tests/wine/run-wine-tests.sh "$win" "${VARNEX_BUILD_DIR:-build}"

# One clang build serves both: the libraries are instrumented for the fuzzers, the core tests
# link the same sanitized libraries.
asan="${VARNEX_ASAN_BUILD_DIR:-build-asan}"
CC=clang CXX=clang++ cmake -S . -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVARNEX_FUZZ=ON -DVARNEX_BUILD_GUI=OFF -DVARNEX_BUILD_BENCH=OFF -DVARNEX_WERROR=ON \
  "${launcher[@]}" >/dev/null
cmake --build "$asan" --target core_tests fuzzers
(cd "$asan" && ctest --output-on-failure -j2 --timeout 300)
fuzz/run.sh "$asan" "${VARNEX_FUZZ_SECONDS:-15}"
