#!/usr/bin/env bash
# Installs the Debian packages the suite needs to build, run and test; skips what is there.
# As root it runs apt-get, as another user through sudo; without sudo it names the command for
# root and exits 1.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-l10n-tools qt6-multimedia-dev libxkbcommon-dev
  libgtest-dev
  clang libclang-rt-14-dev
  xvfb xauth
  desktop-file-utils appstream dpkg-dev devscripts lintian
  qt6-translations-l10n qt6-tools-dev
  g++-mingw-w64-x86-64-posix googletest wine wine64
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
# env, not an exported variable: sudo drops the caller's environment.
update=(env DEBIAN_FRONTEND=noninteractive apt-get update -q)
install=(env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends
  "${missing[@]}")
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    {
      echo "Missing Debian packages: ${missing[*]}"
      echo "There is no sudo here. Run as root (e.g. after 'su -'), then start this script again:"
      echo "  ${update[*]} && ${install[*]}"
    } >&2
    exit 1
  fi
  update=(sudo "${update[@]}")
  install=(sudo "${install[@]}")
fi
echo "Installing: ${missing[*]}"
"${update[@]}"
"${install[@]}"
