#!/usr/bin/env bash
# --background --portable: no window, no first audit, but the tray and the
# live monitor run. A second start then shows the hidden window.
source "$(dirname "$0")/lib.sh"
prepare_prefix
log="$E2E_DIR/powershell.log"
export VUKO_STANDIN_LOG="$(winepath -w "$log")"

WINEDEBUG=warn+seh wine "$VUKO_EXE" --background --portable >"$E2E_DIR/debug.log" 2>&1 &
PRODUCT=$!
wait_window 30 "the hidden dashboard window was not created"
# The tray tip is refreshed by every monitor pass with rates.
passes() { [ "$(grep -a -c 'OutputDebugString.*Vuko ipucu: ' "$E2E_DIR/debug.log")" -ge 3 ]; }
wait_for 30 passes || fail "the monitor did not run pass after pass"
grep -q 'Get-NetAdapterStatistics' "$log" || fail "the adapter script never ran"
if drv visible; then fail "a window is shown in background mode"; fi
if grep -q 'Win32_OperatingSystem' "$log"; then fail "an audit ran at a background start"; fi
tray_icon_shown || fail "no tray icon in background mode"
pass "no window, no first audit; monitor and tray running"

set +e; timeout 30 wine "$VUKO_EXE" --portable >/dev/null 2>&1; second=$?; set -e
[ "$second" -eq 0 ] || fail "second start exited $second"
wait_for 5 drv visible || fail "the hidden window was not brought forward"
pass "a second start shows the background instance's window"

drv tray-command 102 || fail "no tray window for the exit command"
wait_product_exit 10 || fail "the program did not end"
[ "$PRODUCT_EXIT" -eq 0 ] || fail "exit code $PRODUCT_EXIT"
pass "tray exit ends the background instance"
