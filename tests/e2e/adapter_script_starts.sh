#!/usr/bin/env bash
# The live figures come from the interface table in-process: over 60 s with
# the window open the adapter script starts once, on the first pass, also
# with loopback traffic moving; nothing it lists changes meanwhile.
source "$(dirname "$0")/lib.sh"
prepare_prefix
log="$E2E_DIR/standin.log"
export VUKO_STANDIN_LOG="$(winepath -w "$log")"

start_product --portable
wait_window 30 "no dashboard window"
started=$SECONDS
drv traffic 60 >/dev/null &
traffic=$!
wait_for 60 test -s "$(data_dir)/history.json" || fail "the first audit was not saved"
# The measured minute itself, not a wait for a result.
sleep $((60 - (SECONDS - started)))
starts=$(grep -c 'Get-NetAdapterStatistics' "$log" || true)
audits=$(grep -c 'Win32_OperatingSystem' "$log" || true)
echo "adapter script starts in 60 s: $starts; audits: $audits"
[ "$starts" -ge 1 ] || fail "the adapter script never ran"
[ "$starts" -le 1 ] || fail "the adapter script started $starts times in 60 s"
drv visible || fail "the window is not open"
drv tray-command 102 || fail "no tray window for the exit command"
wait_product_exit 10 || fail "the program did not end"
wait "$traffic" || true
pass "adapter script started $starts times in 60 s"
