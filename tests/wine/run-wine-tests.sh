#!/usr/bin/env bash
# The Windows build under Wine: varnexctl.exe talks to varnex_sim through a COM port that Wine
# maps onto the simulator's pseudo-terminal (found by registry discovery like a real port), and
# the core tests that need no pseudo-terminal of their own run as Windows programs.
# Usage: tests/wine/run-wine-tests.sh WIN_BUILD_DIR LINUX_BUILD_DIR
# Fails on the first check that does not hold; never passes without having run.
set -euo pipefail

win=$(cd "${1:?Windows build folder}" && pwd)/bin
linux=$(cd "${2:?Linux build folder (varnex_sim)}" && pwd)/bin
ctl="$win/varnexctl.exe"
for f in "$ctl" "$win/core_tests_win32.exe" "$linux/varnex_sim" "$linux/varnexctl"; do
  [ -x "$f" ] || { echo "run-wine-tests: $f is missing" >&2; exit 1; }
done
wine=$(command -v wine64 || command -v /usr/lib/wine/wine64 || command -v wine) ||
  { echo "run-wine-tests: Wine is not installed" >&2; exit 1; }

work=$(mktemp -d)
sim=""
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  [ -n "$sim" ] && kill "$sim" 2>/dev/null
  wineserver -k 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

checks=0
fail() {
  echo "FAILED: $*" >&2
  echo "wine: $checks passed, 1 failed"
  exit 1
}
pass() {
  checks=$((checks + 1))
  echo "ok: $*"
}

SECONDS=0
"$wine" wineboot -i >/dev/null 2>&1 || fail "wineboot could not make a Wine prefix"
echo "Wine prefix: ${SECONDS} s"

# The simulator with a sample configuration; what it is given is kept in device.vnx.
"$linux/varnex_sim" --sample-config --config "$work/device.vnx" --portmap "$work/ports.conf" \
  --firmware-out "$work/firmware.out" --flash-out "$work/flash.out" >"$work/sim.out" &
sim=$!
for _ in $(seq 200); do
  [ -s "$work/sim.out" ] && break
  sleep 0.05
done
pts=$(head -n 1 "$work/sim.out")
[[ "$pts" == /dev/pts/* ]] || fail "varnex_sim did not start (said: '$pts')"

# COM12: above 9, so the "\\.\" form of the name is used too.
"$wine" reg add 'HKLM\Software\Wine\Ports' /v COM12 /t REG_SZ /d "$pts" /f >/dev/null 2>&1 ||
  fail "could not map COM12 onto $pts"
# Wine makes the COM device when its server starts again. That server lives through the whole
# run: each program then starts in a few milliseconds, and a hang-up of the terminal does not
# flood the output of a server started by a test program.
wineserver -w
wineserver -p || fail "could not start a persistent wineserver"
# The first program starts Wine's services, which keep its output open: not a pipe we read.
timeout 120 "$wine" reg query 'HKLM\HARDWARE\DEVICEMAP\SERIALCOMM' </dev/null \
  >"$work/serialcomm.txt" 2>&1 || true
grep -q 'COM12' "$work/serialcomm.txt" ||
  fail "Wine's serial device map has no COM12: $(tr -d '\r' <"$work/serialcomm.txt")"

# A program folder of this run only (the Windows path of the same folder).
mkdir -p "$work/home"
cp "$win/varnex_sprache_standard.ini" "$work/home/"
export VARNEX_HOME="Z:$work/home"
run() { timeout 120 "$wine" "$ctl" "$@" </dev/null 2>&1 | tr -d '\r'; }

out=$(run ports)
grep -q '^COM12' <<<"$out" || fail "ports does not list COM12 from the registry: $out"
pass "ports lists COM12"

out=$(run --port 12 version)
grep -q '2\.5' <<<"$out" || fail "version: $out"
pass "version: $out"

out=$(run --port 12 read 'Z:'"$work/read1.vnx") || fail "read: $out"
[ "$(stat -c %s "$work/read1.vnx")" = 3001 ] || fail "read gave no 3001-byte file: $out"
pass "read"

"$linux/varnexctl" set "$work/read1.vnx" msn=5550123 'admins[0].name=Wine' -o "$work/sent.vnx" \
  >/dev/null
out=$(run --port 12 write 'Z:'"$work/sent.vnx") || fail "write: $out"
grep -q 'verified' <<<"$out" || fail "write did not verify: $out"
cmp "$work/sent.vnx" "$work/device.vnx" || fail "the device holds other bytes than were written"
out=$(run --port 12 read 'Z:'"$work/read2.vnx") || fail "read after write: $out"
cmp "$work/sent.vnx" "$work/read2.vnx" || fail "read back differs from what was written"
pass "write (verified) and read back byte for byte"

{ printf G; head -c 69999 /dev/zero | tr '\0' '\7'; } >"$work/firmware.bin"
out=$(run --port 12 firmware 'Z:'"$work/firmware.bin") || fail "firmware: $out"
cmp "$work/firmware.bin" "$work/firmware.out" || fail "the device got other firmware: $out"
pass "firmware"

env -u VARNEX_HOME "$linux/varnexctl" build-flash -o "$work/flash.bin" >/dev/null ||
  fail "could not build a voice flash image"
out=$(run --port 12 flash 'Z:'"$work/flash.bin") || fail "flash: $out"
cmp "$work/flash.bin" "$work/flash.out" || fail "the device got another flash image: $out"
pass "flash"

out=$(run --port 12 history)
grep -q 'Geschrieben.*5550123 *yes' <<<"$out" || fail "history has no verified write: $out"
# The history is the user's whatever the program's folder: below the local application data
# folder, none in VARNEX_HOME.
local_history=$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Local/varnex/history' -type d)
[ -s "$local_history/index.txt" ] || fail "no history under %LOCALAPPDATA%\\varnex\\history"
[ ! -e "$work/home/tmp/history" ] || fail "a history in the program folder (VARNEX_HOME)"
pass "history under %LOCALAPPDATA%\\varnex\\history"

# A history an older version kept in the program folder is taken over once, its folder removed.
mkdir -p "$work/home/tmp"
mv "$local_history" "$work/home/tmp/history"
out=$(run --port 12 history)
grep -q 'Geschrieben.*5550123 *yes' <<<"$out" || fail "the old history was not taken over: $out"
[ -s "$local_history/index.txt" ] || fail "the taken history is not under %LOCALAPPDATA%: $out"
[ ! -e "$work/home/tmp/history" ] || fail "the old history folder stayed: $out"
pass "an old history in the program folder taken over"

# A port list: a child varnexctl.exe per port; one without a device fails without stopping the
# other, and the table says which.
if out=$(run --port 12,13 version); then fail "a port list with a missing port succeeded: $out"; fi
grep -q '^COM12: .*2\.5' <<<"$out" || fail "port list: no version line of COM12: $out"
grep -q '^COM12 *ok' <<<"$out" || fail "port list: COM12 is not ok in the table: $out"
grep -q '^COM13 *FAILED' <<<"$out" || fail "port list: COM13 did not fail in the table: $out"
grep -q '^1 of 2 ok; failed: COM13' <<<"$out" || fail "port list: no summary: $out"
pass "port list: COM12 ok, COM13 failed, both told"

# provision: the row's box written, verified and recorded by a child of its own.
printf 'port,msn\r\n12,5550777\r\n' >"$work/sites.csv"
out=$(run provision --template 'Z:'"$work/sent.vnx" --csv 'Z:'"$work/sites.csv") ||
  fail "provision: $out"
grep -q '1 of 1 boxes written, verified and recorded' <<<"$out" || fail "provision: $out"
"$linux/varnexctl" get "$work/device.vnx" msn | grep -q '^5550777$' ||
  fail "provision: the device holds another MSN: $out"
pass "provision of one row"

if out=$(run provision --template x.vnx --csv x.csv --wait); then fail "provision --wait ran"; fi
grep -q -- '--wait is not available on Windows in this version' <<<"$out" ||
  fail "provision --wait is not refused with the reason: $out"
pass "provision --wait refused with the reason"

out=$(run settings ComPort=12) || fail "settings: $out"
"$wine" reg query 'HKCU\Software\Brelmo\Varnex' /v ComPort 2>/dev/null | tr -d '\r' |
  grep -q 'ComPort.*12' || fail "ComPort=12 is not in the registry"
out=$(run version) || fail "version on the port of the settings: $out"
pass "settings in HKEY_CURRENT_USER\\Software\\Brelmo\\Varnex, used as the port"

echo "varnexctl.exe: ${SECONDS} s"
# The core tests (their own skips say what Wine cannot do); GoogleTest's summary closes them.
set +e
(cd "$work" && VARNEX_TEST_COM=12 "$wine" "$win/core_tests_win32.exe" --gtest_brief=1 2>&1 |
  tr -d '\r'; exit "${PIPESTATUS[0]}")
status=$?
set -e
[ "$status" = 0 ] || fail "core tests under Wine (exit $status)"
pass "core tests"
echo "Wine total: ${SECONDS} s"
echo "wine: $checks passed, 0 failed"
