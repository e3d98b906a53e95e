#!/usr/bin/env bash
# scripts/install-deps.sh as an ordinary user on a machine without sudo: it names the command for
# root and exits 1, instead of failing on a missing sudo. An empty dpkg database makes every
# package missing; PATH holds the tools the script uses, sudo left out. Runs as "nobody" when
# started as root.
# Usage: test_install_deps.sh SOURCE_DIR
set -euo pipefail
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

mkdir -p "$work/bin" "$work/dpkg/info" "$work/dpkg/updates"
touch "$work/dpkg/status"
for tool in bash env dpkg-query grep id; do
  ln -s "$(command -v "$tool")" "$work/bin/$tool"
done
cp "$src/scripts/install-deps.sh" "$work/install-deps.sh"
chmod -R a+rX "$work"

as_user=()
if [ "$(id -u)" -eq 0 ]; then
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
set +e
out=$("${as_user[@]}" env -i PATH="$work/bin" DPKG_ADMINDIR="$work/dpkg" \
  bash "$work/install-deps.sh" 2>&1)
status=$?
set -e
[ "$status" -eq 1 ] || fail "exit $status, not 1: $out"
grep -q "command not found" <<<"$out" && fail "a missing command: $out"
grep -q "Run as root" <<<"$out" || fail "no word of root: $out"
command=$(grep 'apt-get install' <<<"$out") || fail "no install command: $out"
for want in DEBIAN_FRONTEND=noninteractive cmake qt6-base-dev devscripts wine64; do
  grep -q -- "$want" <<<"$command" || fail "the command lacks $want: $command"
done
grep -q sudo <<<"$command" && fail "the command for root uses sudo: $command"
echo "install-deps.sh without sudo: $status, names the command for root"
