#!/usr/bin/env bash
# Installs the suite into a temporary prefix and starts every program from there with a fresh
# HOME: the per-user home is created and filled, nothing is written into the prefix. Validates
# the desktop entries and the AppStream metainfo, then builds the Debian package and installs,
# starts and purges it in a throwaway root. The package comes from the packager's tree that
# scripts/package.sh builds ($VARNEX_DEB_BUILD_DIR, default build-deb/ of the sources; made here
# when missing): hardening-check passes for every program in it, and lintian --pedantic reports
# nothing that packaging/lintian-overrides does not justify.
# Usage: test_install.sh BUILD_DIR CMAKE CPACK
set -euo pipefail
build=$1 cmake=$2 cpack=$3
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A clean environment: the caller's VARNEX_HOME, XDG_DATA_HOME or port map must not leak in.
run_fresh() {  # HOME then the command
  local home=$1
  shift
  mkdir -p "$home/run" && chmod 700 "$home/run"
  env -i HOME="$home" PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$home/run" \
    LANG=C.UTF-8 timeout 60 "$@"
}

# Every file of the shipped data is in the user's home, and the home is where the program put it.
check_home() {  # HOME DATA_DIR PROGRAM
  local userdir=$1/.local/share/varnex
  [ -d "$userdir" ] || fail "$3 made no per-user home $userdir"
  local n=0
  while IFS= read -r -d '' f; do
    cmp -s "$f" "$userdir/${f#"$2"/}" || fail "$3: ${f#"$2"/} not copied into $userdir"
    n=$((n + 1))
  done < <(find "$2" -type f -print0)
  [ "$n" -gt 3 ] || fail "$2 holds only $n files"
}

listing() { find "$1" -printf '%p %s %m %T@\n' | sort; }

# --- install into a prefix ------------------------------------------------------------------
prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
for f in bin/Varnex bin/varnex_Flash_Creator bin/zpt_diag bin/varnexctl bin/varnex_sim \
  share/varnex/varnex_sprache_standard.ini share/varnex/dtmf_commands_standart.ini \
  share/varnex/hilfe_vnx/index.html share/varnex/hilfe_vnx/templates \
  share/mime/packages/de.brelmo.Varnex.xml share/bash-completion/completions/varnexctl \
  share/doc/varnex/README.Debian share/doc/varnex/copyright share/doc/varnex/changelog.Debian.gz \
  share/varnex/tmp/flash lib/udev/rules.d/70-varnex.rules; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
for p in Varnex varnex_Flash_Creator zpt_diag varnexctl varnex_sim; do
  zcat "$prefix/share/man/man1/$p.1.gz" | grep -q "^\.TH ${p^^} 1" || fail "no man page of $p"
done
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$prefix/share/doc/varnex/copyright" || fail "copyright is not machine-readable"
leftovers=$(find "$prefix" -name '.gitkeep' -o -name '*~' -o -name '*.orig')
[ -z "$leftovers" ] || fail "build leftovers installed: $leftovers"
rule=$prefix/lib/udev/rules.d/70-varnex.rules
for want in 'ATTRS{idVendor}=="0403"' 'ATTRS{idProduct}=="d8e1"' 'SYMLINK+="varnex%n"' \
  'ENV{ID_MM_DEVICE_IGNORE}="1"'; do
  grep -qF "$want" "$rule" || fail "udev rule lacks $want"
done

# Each menu entry starts an installed program and shows an installed icon.
for desktop in "$prefix"/share/applications/*.desktop; do
  exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  [ -x "$prefix/bin/$exec_name" ] || fail "$desktop starts $exec_name, not installed"
  for size in 16 22 24 32 48 64 128 256; do
    [ -s "$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png" ] ||
      fail "icon $icon missing in ${size}x${size}"
  done
  [ -s "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "icon $icon.svg missing"
done
[ "$(ls "$prefix"/share/applications/*.desktop | wc -l)" -eq 3 ] || fail "not three menu entries"
grep -q '^MimeType=application/x-varnex-config;' "$prefix/share/applications/de.brelmo.Varnex.desktop" ||
  fail "Varnex does not open the .vnx type"
grep -q '<glob pattern="\*.vnx"/>' "$prefix/share/mime/packages/de.brelmo.Varnex.xml" ||
  fail "the .vnx type has no glob"
grep -q '<glob pattern="\*.zpt"/>' "$prefix/share/mime/packages/de.brelmo.Varnex.xml" ||
  fail "the .vnx type does not take .zpt files, the save dialog's default extension"
desktop-file-validate "$prefix"/share/applications/*.desktop
appstreamcli validate --no-net "$prefix/share/metainfo/de.brelmo.Varnex.metainfo.xml" >/dev/null

# --help of every program.
for p in Varnex varnex_Flash_Creator zpt_diag varnexctl varnex_sim; do
  out=$(run_fresh "$work/help" "$prefix/bin/$p" --help) || fail "$p --help failed"
  grep -q "^Usage: $p" <<<"$out" || fail "$p --help: no usage line"
done
for p in Varnex varnex_Flash_Creator zpt_diag varnexctl; do
  "$prefix/bin/$p" --help | grep -q dialout || fail "$p --help does not name the dialout group"
done

# Start each program from the prefix with a fresh HOME.
before=$(listing "$prefix")
for p in Varnex varnex_Flash_Creator; do
  run_fresh "$work/home-$p" "$prefix/bin/$p" --quit-after-start || fail "$p did not start"
  check_home "$work/home-$p" "$prefix/share/varnex" "$p"
done
run_fresh "$work/home-diag" "$prefix/bin/zpt_diag" --quit-after-start || fail "zpt_diag did not start"
run_fresh "$work/home-ctl" "$prefix/bin/varnexctl" catalogue >/dev/null || fail "varnexctl catalogue"
check_home "$work/home-ctl" "$prefix/share/varnex" varnexctl
# No HOME and no XDG_DATA_HOME: no folder of the user's to work in, and no shared one instead.
set +e
out=$(cd "$work" && env -i PATH=/usr/bin:/bin LANG=C.UTF-8 timeout 60 "$prefix/bin/varnexctl" \
  catalogue 2>&1)
status=$?
set -e
[ "$status" -eq 1 ] || fail "varnexctl without HOME: exit $status"
grep -q "no program folder" <<<"$out" || fail "varnexctl without HOME says: $out"
[ "$before" = "$(listing "$prefix")" ] || fail "a program wrote into the installation"

# --- the Debian package ------------------------------------------------------------------------
command -v dpkg-deb >/dev/null || fail "dpkg-deb is missing"
deb_build=${VARNEX_DEB_BUILD_DIR:-$src/build-deb}
[ "$deb_build" = "${deb_build#/}" ] && deb_build=$src/$deb_build
built=$(cd "$src" && VARNEX_DEB_BUILD_DIR="$deb_build" scripts/package.sh | tail -n 1) ||
  fail "scripts/package.sh failed"
mkdir -p "$work/pkg"
cp "$built" "$work/pkg/"
deb=$(ls "$work"/pkg/*.deb)
depends=$(dpkg-deb --field "$deb" Depends)
for lib in libqt6core6 libqt6gui6 libqt6widgets6 libc6 qt6-translations-l10n; do
  grep -q "$lib" <<<"$depends" || fail "package does not depend on $lib: $depends"
done
command -v lintian >/dev/null || fail "lintian is missing"
# Every tag fails, down to the pedantic ones, unless the package's overrides justify it.
lintian --pedantic --display-info --fail-on error,warning,info,pedantic --tag-display-limit 0 \
  "$deb" >"$work/lintian.txt" 2>&1 || fail "lintian: $(cat "$work/lintian.txt")"
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
# The throwaway root has no Qt: the dependencies are the host's. Without root, dpkg cannot
# give the files their owners: the package is only unpacked there.
as_root=false
[ "$(id -u)" -eq 0 ] && as_root=true
if $as_root; then
  dpkg --root="$root" --log=/dev/null --force-depends --force-not-root -i "$deb" >/dev/null 2>&1 ||
    fail "dpkg -i failed"
  dpkg --root="$root" -s varnex | grep -q '^Status: install ok installed' || fail "not installed"
else
  dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
fi
for f in usr/bin/Varnex usr/share/varnex/varnex_sprache_standard.ini \
  usr/share/applications/de.brelmo.Varnex.desktop usr/lib/udev/rules.d/70-varnex.rules \
  usr/share/doc/varnex/README.Debian; do
  [ -e "$root/$f" ] || fail "package lacks /$f"
done
# Built with Debian's hardening: stack protector, fortified functions, PIE, RELRO, immediate
# binding. Debian 12's default flags have no control-flow protection (-fcf-protection), so
# hardening-check is not asked for it.
command -v hardening-check >/dev/null || fail "hardening-check (devscripts) is missing"
for p in Varnex varnex_Flash_Creator zpt_diag varnexctl varnex_sim; do
  out=$(hardening-check --nocfprotection "$root/usr/bin/$p") || fail "hardening-check: $out"
done
run_fresh "$work/home-deb" "$root/usr/bin/Varnex" --quit-after-start || fail "packaged Varnex"
check_home "$work/home-deb" "$root/usr/share/varnex" "packaged Varnex"
if $as_root; then
  dpkg --root="$root" --log=/dev/null --force-not-root --purge varnex >/dev/null 2>&1 ||
    fail "dpkg --purge failed"
  left=$(find "$root" -mindepth 1 ! -path "$root/var/lib/dpkg*" ! -path "$root/var" \
    ! -path "$root/var/lib")
  [ -z "$left" ] || fail "left after purge: $left"
fi
echo "install, start, validation and package checks passed"
