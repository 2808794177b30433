#!/usr/bin/env bash
# Runs every test: native unit tests, Windows tests under Wine, and the
# whole program under Wine and Xvfb. Prints one summary line and exits
# non-zero on any failure.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/deps.sh || exit 1

# One runner test runs Wine in the Turkish locale (OEM code page 857).
if ! locale -a 2>/dev/null | grep -qix 'tr_TR.utf8'; then
  [ -f /usr/share/i18n/locales/tr_TR ] ||
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends locales >/dev/null
  localedef -i tr_TR -f UTF-8 tr_TR.UTF-8 || exit 1
fi

logs=$(mktemp -d /tmp/vuko-test.XXXXXX)
export WINEPREFIX="$logs/wineprefix"
export WINEDEBUG=-all
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$logs"
}
trap cleanup EXIT

status=0
run() {  # run NAME COMMAND...: shows the output and keeps it for the summary
  local name=$1; shift
  echo "=== $name"
  "$@" 2>&1 | tee "$logs/$name.log"
  local rc=${PIPESTATUS[0]}
  [ "$rc" -eq 0 ] || { echo "=== $name FAILED (exit $rc)"; status=1; }
  return "$rc"
}

if run native-build bash -c 'cmake --preset native >/dev/null && cmake --build --preset native'; then
  run native-tests ctest --preset native -j2
fi

if run windows-build bash -c 'cmake --preset windows >/dev/null && cmake --build --preset windows'; then
  # Windows programs need a prefix and, for windows and GDI, a display. The
  # prefix is made inside the display's session: one made without a display
  # cannot open windows later. One booted prefix is made first; the unit
  # tests' prefix and each whole-program test's are copies of it. Two tests
  # run at a time: the unit tests one after another in their shared prefix,
  # the whole-program tests each in a prefix, on a display and mostly in a
  # network namespace of its own. (Three or four at a time use the cores
  # better, but a restart in a whole-program test then failed now and then.)
  # The unit tests' wineserver, and with it Wine's own services, is started
  # before ctest and kept until ctest ends: a service started by a test
  # would hold ctest's output pipe, which ctest waits for, until the server
  # ends 3 s after the test, in each test. No test is ever run twice.
  export VUKO_WINE_TEMPLATE="$root/build/windows/e2e-wine-template"
  run windows-tests xvfb-run -a -s '-screen 0 1600x1000x24' bash -c '
    # The check that made the prefix leaves its server running for 3 s, and
    # `wineserver -p` refuses to start beside a running one.
    "$1/scripts/wine-prefix.sh" --template "$VUKO_WINE_TEMPLATE" && "$1/scripts/wine-prefix.sh" &&
      wineserver -w && wineserver -p && wine cmd /c exit 0 >/dev/null 2>&1 </dev/null ||
      { echo "the Wine prefix for the Windows tests could not be made" >&2; exit 1; }
    ctest --preset windows -j2; rc=$?
    wineserver -k; exit "$rc"' _ "$root"
fi

passed=0; failed=0
for log in "$logs"/*tests.log; do
  [ -f "$log" ] || continue
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -1)
  [ -n "$line" ] || continue
  total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
  bad=$(sed -E 's/.*passed, ([0-9]+) tests failed.*/\1/' <<<"$line")
  passed=$((passed + total - bad)); failed=$((failed + bad))
done
[ "$status" -eq 0 ] || [ "$failed" -gt 0 ] || failed=1
echo
echo "$passed passed, $failed failed"
exit "$status"
