#!/usr/bin/env bash
# Windows ending the session (shut down, restart, log off) does not lose the
# data usage since the last save. With the save interval left at 60 s:
# loopback traffic for 40 s after the monitor's first save, then
# `wineboot --end-session --force`, which sends WM_QUERYENDSESSION and
# WM_ENDSESSION to the program's windows and then ends it. traffic-usage.json
# then holds today's total up to the last pass before the end, and the
# development traces (OutputDebugString, which Wine prints on its seh
# channel) show the save ran from the session-end message.
# The real-time constants at their defaults: the one test that shows them.
E2E_DEFAULT_TIMING=1
source "$(dirname "$0")/lib.sh"
prepare_prefix
data=$(data_dir)
usage="$data/traffic-usage.json"
log="$E2E_DIR/debug.log"

# Started as Windows starts it: in the background, without a window shown.
WINEDEBUG=warn+seh wine "$VUKO_EXE" --background --portable >"$log" 2>&1 &
PRODUCT=$!
drv traffic 8 >/dev/null &
warmup=$!

monitor_saves() { grep -a -c 'OutputDebugString.*Vuko kay.*t: izleyici: traffic-usage.json kaydedildi' "$log" || true; }
first_saved() { [ "$(monitor_saves)" -ge 1 ] && [ "$(usage_today "$usage")" -gt 0 ]; }
wait_for 60 first_saved || fail "no first save with loopback bytes"
first_at=$SECONDS
first=$(usage_today "$usage")
wait "$warmup" || true

drv traffic 40 >/dev/null || fail "no loopback traffic"
since_first=$((SECONDS - first_at))
# On a machine slow enough to take 60 s here, the monitor's next save may
# come first; what follows still holds.
if [ "$since_first" -lt 60 ]; then
  [ "$(monitor_saves)" -eq 1 ] || fail "the monitor saved again within its 60 s"
  [ "$(usage_today "$usage")" -eq "$first" ] || fail "the file changed before the session end"
fi

now_ms() { date +%s%3N; }
ending=$(now_ms)
WINEDEBUG=-all wine wineboot --end-session --force >/dev/null 2>&1 || fail "wineboot --end-session failed"
wineboot_ms=$(($(now_ms) - ending))
wait_product_exit 20 || fail "the program did not end with the session"
ended_ms=$(($(now_ms) - ending))

grep -a -q 'Vuko kay.*t: oturum sonu, [a-z]*, WM_QUERYENDSESSION: traffic-usage.json kaydedildi' "$log" ||
  fail "no save traced from WM_QUERYENDSESSION"
end_line=$(grep -a 'Vuko kay.*t: oturum sonu, [a-z]*, WM_ENDSESSION: traffic-usage.json kaydedildi' "$log" | tail -1)
[ -n "$end_line" ] || fail "no save traced from WM_ENDSESSION"
saved=$(sed -E 's/.*: ([0-9]+) bayt.*/\1/' <<<"$end_line")

all_after=$(usage_today "$usage" all)
[ "$all_after" = "$saved" ] || fail "the file holds $all_after bytes today; the session-end save wrote $saved"
loopback_after=$(usage_today "$usage")
[ "$loopback_after" -gt "$first" ] || fail "the loopback total did not grow: $first then $loopback_after"

# The last pass before the end: its tray tip shows today's total of all
# adapters, to one decimal of its unit.
# Wine prints the trace in the ANSI code page with escapes ("Bug\xfcn").
last_tip=$(awk '/WM_QUERYENDSESSION/ { exit } /OutputDebugString.*Vuko ipucu: / { tip = $0 } END { print tip }' "$log" |
  grep -a -o 'Bug[^ ]*n [0-9.]* [KMGT]*B' | tail -1 || true)
[ -n "$last_tip" ] || fail "no tray tip traced before the session end"
tip_bytes=$(awk -v tip="$last_tip" 'BEGIN {
  split(tip, p, " "); k = index("BKMGT", substr(p[3], 1, 1)) - 1
  printf "%.0f", (p[2] - 0.05) * 1024 ^ k }')
[ "$all_after" -ge "$tip_bytes" ] || fail "the file ($all_after bytes) misses the last pass ($last_tip)"
passes=$(grep -a -c 'OutputDebugString.*Vuko ipucu: ' "$log" || true)

pass "first save: loopback $first bytes; traffic for ${since_first} s; $(monitor_saves) monitor save(s)"
pass "wineboot --end-session --force took ${wineboot_ms} ms; the program had ended ${ended_ms} ms after it began"
pass "last save: $(sed -E 's/.*(oturum sonu, [a-z]*, WM_ENDSESSION[^"]*).*/\1/' <<<"$end_line")"
pass "file after the end: loopback $loopback_after bytes (+$((loopback_after - first))), all adapters $all_after; the last pass before the end showed today ${last_tip#* }; $passes passes with rates"
