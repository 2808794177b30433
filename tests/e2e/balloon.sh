#!/usr/bin/env bash
# A CPU limit of 1 % raises the "Yüksek CPU kullanımı" balloon from the third
# monitor pass on. The balloon, and the tray tip that every pass with rates
# refreshes, are traced with OutputDebugString, which Wine prints as a
# warning of its seh channel (in the ANSI code page).
source "$(dirname "$0")/lib.sh"
prepare_prefix
data=$(data_dir)
mkdir -p "$data"
test_settings '{"cpuLimit": 1, "ramLimit": 0}'
WINEDEBUG=warn+seh wine "$VUKO_EXE" --background --portable >"$E2E_DIR/debug.log" 2>&1 &
PRODUCT=$!
# Keep the processor a little busy so that the load is above 1 %.
drv traffic 25 >/dev/null &
balloon() { grep -a -q 'OutputDebugString.*Vuko balon: Y.*ksek CPU kullan.*: CPU: %[0-9]*\.[0-9]"' "$E2E_DIR/debug.log"; }
wait_for 40 balloon || fail "no CPU balloon"
# The tip changes from the second pass on: two changes before the balloon.
runs=$(grep -a -c 'OutputDebugString.*Vuko ipucu: ' "$E2E_DIR/debug.log")
[ "$runs" -ge 2 ] || fail "the balloon came after only $runs monitor passes with rates"
grep -a -q 'Vuko ipucu: Vuko Ruzedivoru A.* ve Rurozi Zirazu\\n.* Mbps .* Mbps .* Bug' "$E2E_DIR/debug.log" ||
  fail "the tray tip does not show the live figures"
if grep -a -q 'Vuko balon: Y.*ksek RAM' "$E2E_DIR/debug.log"; then fail "RAM balloon with a limit of 0"; fi
pass "CPU balloon raised after $runs passes with rates: $(grep -a -o 'CPU: %[0-9.]*' "$E2E_DIR/debug.log" | head -1)"
drv tray-command 102 || fail "no tray window for the exit command"
wait_product_exit 10 || fail "the program did not end"
