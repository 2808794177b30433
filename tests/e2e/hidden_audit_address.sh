#!/usr/bin/env bash
# Started in the background, the window never shown: the monitor does not
# read the address table while nobody looks. An adapter's IPv4 address
# changes (as DHCP would change it), then the scheduled audit comes, the
# window still hidden: the audit stored in history.json has the new
# address, not the one of the adapter list from before the change.
#
# The adapter is one end of a veth pair in a network namespace of the
# test's own (E2E_OWN_LOOPBACK), removed with it; nothing leaves the
# machine.
E2E_OWN_LOOPBACK=1
source "$(dirname "$0")/lib.sh"
[ -n "${E2E_IN_OWN_NETWORK:-}" ] || { echo "skip: no network namespace of our own here"; exit 77; }
ip link add vuko0 type veth peer name vuko1 || { echo "skip: no veth pairs here"; exit 77; }
ip link set vuko0 up && ip link set vuko1 up
ip addr add 10.200.0.1/24 dev vuko0

prepare_prefix
log="$E2E_DIR/powershell.log"
export VUKO_STANDIN_LOG="$(winepath -w "$log")"
data=$(data_dir)
mkdir -p "$data"
# Audits every 5 minutes, the last one 3 minutes 45 seconds ago: the
# scheduled one comes about 75 seconds after the start.
test_settings '{"scheduleMinutes": 5}'
last=$(date -u -d '-225 seconds' +%Y-%m-%dT%H:%M:%SZ)
printf '[{"id": "1", "at": "%s", "computer": "E2E", "os": "Windows"}]' "$last" >"$data/history.json"
audits() { python3 -c 'import json,sys; print(len(json.load(open(sys.argv[1], encoding="utf-8-sig"))))' "$data/history.json"; }

debug="$E2E_DIR/debug.log"
WINEDEBUG=warn+seh wine "$VUKO_EXE" --background --portable >"$debug" 2>&1 &
PRODUCT=$!
wait_window 30 "the hidden dashboard window was not created"
# The adapter script's list of the first pass has the old address.
listed() { grep -a -q 'OutputDebugString.*Vuko ba.*(betik): .*vuko0' "$debug"; }
wait_for 60 listed || fail "the adapter script did not list vuko0"
passes() { [ "$(grep -a -c 'OutputDebugString.*Vuko ipucu: ' "$debug")" -ge 2 ]; }
wait_for 30 passes || fail "the monitor did not run pass after pass"
if drv visible; then fail "a window is shown in background mode"; fi

ip addr del 10.200.0.1/24 dev vuko0
ip addr add 10.200.0.2/24 dev vuko0
# A few passes while hidden: none of them reads the address table.
script_runs() { grep -c 'Get-NetAdapterStatistics' "$log" || true; }
before=$(script_runs)
sleep_passes() { [ "$(grep -a -c 'OutputDebugString.*Vuko ipucu: ' "$debug")" -ge 4 ]; }
wait_for 30 sleep_passes || fail "the monitor stopped"
[ "$(script_runs)" -eq "$before" ] || fail "the adapter script ran while the window was hidden"
[ "$(audits)" -eq 1 ] || fail "the scheduled audit came before the address changed"
pass "hidden: the address change is not read pass after pass"

second_audit() { [ "$(audits)" -ge 2 ]; }
wait_for 150 second_audit || fail "the scheduled audit was not saved"
python3 - "$data/history.json" <<'PY' || fail "the stored adapter does not have the new address"
import json, sys
with open(sys.argv[1], encoding="utf-8-sig") as f:
    audits = json.load(f)
adapters = {a["name"]: a for a in audits[-1].get("adapters") or []}
if "vuko0" not in adapters:
    sys.exit("no vuko0 among " + ", ".join(adapters))
ipv4 = adapters["vuko0"].get("ipv4", "")
print("stored vuko0 ipv4:", ipv4)
if "10.200.0.2" not in ipv4 or "10.200.0.1" in ipv4:
    sys.exit("vuko0 has " + ipv4)
PY
if drv visible; then fail "the window was shown"; fi
pass "the scheduled audit made while hidden stores the adapter's new address"

drv tray-command 102 || fail "no tray window for the exit command"
wait_product_exit 10 || fail "the program did not end"
[ "$PRODUCT_EXIT" -eq 0 ] || fail "exit code $PRODUCT_EXIT"
