#!/usr/bin/env bash
# A PC where PowerShell refuses every script (a policy, an antivirus): within
# two monitor passes the overview lists the host's adapters from the
# interface table, among them a named one that is not the loopback, with the
# counters GetIfTable2 shows, and not the waiting card; the refused adapter
# script is not started again pass after pass.
source "$(dirname "$0")/lib.sh"
prepare_prefix
bin="$E2E_DIR/bin"
mkdir -p "$bin"
cp "$VUKO_BUILD/tests/e2e/vuko_refusing_powershell.exe" "$bin/powershell.exe" || fail "no refusing powershell.exe built"
export WINEPATH="$(winepath -w "$bin");$WINEPATH"
refused="$E2E_DIR/refused.log"
export VUKO_REFUSED_LOG="$(winepath -w "$refused")"
shots="$VUKO_BUILD/e2e-screens"
mkdir -p "$shots"

# alias, type, received and sent bytes of every interface, by GetIfTable2.
if_table() { wine "$VUKO_BUILD/tests/e2e/vuko_if_table.exe" 2>/dev/null | tr -d '\r'; }
before=$(if_table)
[ -n "$before" ] || fail "GetIfTable2 gave no interface"

debug="$E2E_DIR/debug.log"
WINEDEBUG=warn+seh wine "$VUKO_EXE" --portable >"$debug" 2>&1 &
PRODUCT=$!
wait_window 30 "no dashboard window"
# The list of the first pass, traced with its counters; the tray tip of the
# second pass, the first with rates.
listed() { grep -a -q 'OutputDebugString.*Vuko ba.*(arabirim tablosu): ' "$debug"; }
second_pass() { grep -a -q 'OutputDebugString.*Vuko ipucu: ' "$debug"; }
wait_for 20 listed || fail "no adapter list from the interface table"
after=$(if_table)
wait_for 10 second_pass || fail "no second pass with rates within two passes"
grep -a -q '^adapter$' "$refused" || fail "the adapter script was never tried"

list=$(grep -a -o 'Vuko ba[^:]*(arabirim tablosu): [^"]*' "$debug" | head -1)
list=${list#*: }
echo "listed: $list"
# Every listed adapter: a row of the table that is not the loopback, with
# counters between the table's readings before the program and after its
# first pass.
python3 - "$list" "$before" "$after" <<'PY' || fail "the listed adapters do not match GetIfTable2"
import sys
listed, before, after = sys.argv[1], sys.argv[2], sys.argv[3]
def table(text):
    rows = {}
    for line in text.splitlines():
        alias, kind, rx, tx = line.split("\t")
        rows[alias] = (int(kind), int(rx), int(tx))
    return rows
b, a = table(before), table(after)
named = 0
for item in listed.split(", "):
    name, counters = item.rsplit(" ", 1)
    rx, tx = (int(n) for n in counters.split("/"))
    if name not in b or name not in a:
        sys.exit(f"{name} is not in the interface table")
    if b[name][0] == 24:
        sys.exit(f"the loopback {name} is listed")
    if not (b[name][1] <= rx <= a[name][1] and b[name][2] <= tx <= a[name][2]):
        sys.exit(f"{name} {rx}/{tx} outside {b[name][1:]} .. {a[name][1:]}")
    named += 1
if named == 0:
    sys.exit("no adapter listed")
PY

# The overview shows bars named by the listed adapters, not "Windows ağ
# ölçümleri alınıyor…".
listed_names=$(sed 's/, /\n/g' <<<"$list" | sed 's/ [^ ]*$//')
bar_shown() { tree_rows | cut -f5 | grep -qxF -f <(printf '%s\n' "$listed_names"); }
wait_for 10 bar_shown || fail "no bar named by a listed adapter on the overview"
if tree_rows | cut -f5 | grep -qxF 'Windows ağ ölçümleri alınıyor…'; then fail "the overview shows the waiting card"; fi
capture_png "$shots/no-powershell.png" || fail "capture of the overview"
pass "the overview lists the interface table's adapters: $list"

# Four more passes: the refused script is not started again.
passes=$(passes_in "$debug")
four_more() { [ "$(passes_in "$debug")" -ge $((passes + 4)) ]; }
wait_for 30 four_more || fail "the monitor did not make four more passes"
starts=$(grep -c '^adapter$' "$refused" || true)
[ "$starts" -eq 1 ] || fail "the refused adapter script started $starts times in $(passes_in "$debug") passes"
drv tray-command 102 || fail "no tray window for the exit command"
wait_product_exit 10 || fail "the program did not end"
pass "the refused adapter script started once"
