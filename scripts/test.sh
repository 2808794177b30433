#!/usr/bin/env bash
# Runs every test: native unit tests, Windows tests under Wine, and the
# whole program under Wine and Xvfb. Prints one summary line and exits
# non-zero on any failure.
#
# The whole-program tests mostly wait on the program, so they start as
# soon as what they run is built, and everything else (the rest of the
# Windows build, the native build and tests, the Windows unit tests) runs
# beside them at a lower priority. Builds and test runs take the cores
# that this process may use (nproc honours taskset).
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

cores=$(nproc)
[ "$cores" -ge 2 ] || cores=2
# Two more whole-program tests than cores: each spends most of its time
# waiting for the program under test.
e2e_jobs=$((cores + 2))

logs=$(mktemp -d /tmp/vuko-test.XXXXXX)
export WINEDEBUG=-all
cleanup() {
  WINEPREFIX="$logs/wineprefix" wineserver -k >/dev/null 2>&1 || true
  rm -rf "$logs"
}
trap cleanup EXIT

started=$SECONDS
run() {  # run NAME COMMAND...: keeps the output for the summary, says how long it took
  local name=$1; shift
  local from=$SECONDS
  echo "=== $name"
  "$@" >"$logs/$name.log" 2>&1
  local rc=$?
  cat "$logs/$name.log"
  echo "=== $name: $((SECONDS - from)) s$([ "$rc" -eq 0 ] || echo ", FAILED (exit $rc)")"
  return "$rc"
}

status=0
# The booted prefix that every Windows test's prefix copies, made while
# the first programs build.
export VUKO_WINE_TEMPLATE="$root/build/windows/e2e-wine-template"
bash tests/e2e/own_display.sh 1600x1000 scripts/wine-prefix.sh --template "$VUKO_WINE_TEMPLATE" \
  >"$logs/template.log" 2>&1 &
template=$!
# First what the whole-program tests run, with every core.
if ! run windows-programs bash -c 'cmake --preset windows >/dev/null &&
       cmake --build --preset windows --parallel "$1" --target vuko_e2e_programs' _ "$cores"; then
  status=1
fi

wait "$template" || { cat "$logs/template.log"; echo "the Wine template prefix could not be made"; }
e2e=""
if [ "$status" -eq 0 ]; then
  # Each whole-program test makes its own display, prefix (a copy of the
  # booted template) and mostly its own network namespace.
  ( run e2e-tests ctest --preset windows -L e2e -j "$e2e_jobs" >"$logs/e2e.out" 2>&1 ) &
  e2e=$!
fi

# Beside them, at a lower priority, so that they keep the program's pace:
# the rest of the Windows build and its unit programs, then the native
# build and tests. The unit programs do not run beside the native build:
# there, Wine processes now and then stalled for tens of seconds, and tests
# that wait for a task of their own (10 to 30 s) failed.
windows_unit_tests() {
  # Windows unit programs need a prefix and, for windows and GDI, a
  # display. The prefix is made inside the display's session: one made
  # without a display cannot open windows later. They run one after
  # another in their shared prefix (a resource lock), beside the standalone
  # ones. Their wineserver, and with it Wine's own services, is started
  # before ctest and kept until ctest ends: a service started by a test
  # would hold ctest's output pipe, which ctest waits for, until the server
  # ends 3 s after the test, in each test.
  WINEPREFIX="$logs/wineprefix" xvfb-run -a -s '-screen 0 1600x1000x24' bash -c '
    # The check that made the prefix leaves its server running for 3 s, and
    # `wineserver -p` refuses to start beside a running one.
    "$1/scripts/wine-prefix.sh" && wineserver -w && wineserver -p && wine cmd /c exit 0 >/dev/null 2>&1 </dev/null ||
      { echo "the Wine prefix for the Windows tests could not be made" >&2; exit 1; }
    ctest --preset windows -LE e2e -j "$2"; rc=$?
    wineserver -k; exit "$rc"' _ "$root" "$cores"
}
rest() {
  local rc=0
  if run windows-build cmake --build --preset windows --parallel "$cores"; then
    run windows-tests windows_unit_tests || rc=1
  else
    rc=1
  fi
  if run native-build bash -c 'cmake --preset native >/dev/null && cmake --build --preset native --parallel "$1"' _ "$cores"; then
    run native-tests ctest --preset native -j "$cores" || rc=1
  else
    rc=1
  fi
  return "$rc"
}
rest_from=$SECONDS
( renice -n 10 "$BASHPID" >/dev/null; rest ) || status=1
echo "=== beside the whole-program tests: $((SECONDS - rest_from)) s"
if [ -n "$e2e" ]; then
  wait "$e2e" || status=1
  cat "$logs/e2e.out"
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
echo "the whole run: $((SECONDS - started)) s on $cores cores"
echo "$passed passed, $failed failed"
exit "$status"
