#!/usr/bin/env bash
# Connection quality under Wine in a test bed of two network namespaces
# that this test creates and removes, joined by a veth pair: the program's
# side (10.99.0.2/24, its default route through 10.99.0.1) and the peer,
# which is the gateway (10.99.0.1) and holds the internet host's address
# (10.99.1.1 on its loopback) and forwards nothing, so no probe can leave
# the machine. The whole program runs inside the program's namespace, with
# an X display of its own there (X11's abstract sockets are per namespace).
# The gateway comes from the forward table (qualityGateway left empty).
# Loss and silence are nftables rules in the peer's input chain (a drop in
# the sender's own output would make IcmpSendEcho2 fail at once instead of
# timing out). The program saves every 5 s and tells an outage after 10 s
# (saveIntervalSeconds, outageNoticeSeconds):
#   every fifth echo request to the internet host dropped for six saves
#     -> its loss 20 % +- 4 between them, and no outage;
#   all of the peer's input dropped for 6 s -> one outage "modem", shorter
#     than the notice, so it has no balloon;
#   once the first minute of measuring is over, the internet host silent
#     for 16 s -> one outage "internet" of 16 s +- 4, told by the
#     "İnternet kesildi" and "İnternet geri geldi" balloons.
# Results are read from internet-quality.json and the development traces
# (OutputDebugString, printed by Wine's seh channel).
set -euo pipefail

if [ -z "${E2E_QUALITY_PEER:-}" ]; then
  command -v nft >/dev/null && command -v ip >/dev/null ||
    { echo "SKIP: nft and ip are needed (scripts/deps.sh installs them)"; exit 77; }
  prog=vuko-q$$-prog peer=vuko-q$$-peer
  if ! ip netns add "$prog" 2>/dev/null; then
    echo "SKIP: creating a network namespace (ip netns add) is not permitted here"
    exit 77
  fi
  trap 'ip netns del "$prog" 2>/dev/null || true; ip netns del "$peer" 2>/dev/null || true' EXIT
  ip netns add "$peer"
  source "$(dirname "$0")/../../scripts/quality-testbed.sh"
  quality_testbed_join "$prog" "$peer" vq
  in_peer() { ip netns exec "$peer" "$@"; }
  in_peer nft add table inet vuko
  in_peer nft add chain inet vuko input '{ type filter hook input priority 0; policy accept; }'
  rc=0
  E2E_QUALITY_PEER=$peer ip netns exec "$prog" bash "$0" "$@" || rc=$?
  exit "$rc"
fi

source "$(dirname "$0")/lib.sh"
prepare_prefix
data=$(data_dir)
mkdir -p "$data"
file="$data/internet-quality.json"
test_settings '{"qualityEnabled": true, "qualityIntervalSeconds": 1, "qualityHost": "10.99.1.1", "qualityGateway": "",
  "outageNoticeSeconds": 10}'

peer_rule() { ip netns exec "$E2E_QUALITY_PEER" nft add rule inet vuko input "$@"; }
peer_clear() { ip netns exec "$E2E_QUALITY_PEER" nft flush chain inet vuko input; }

log="$E2E_DIR/debug.log"
WINEDEBUG=warn+seh wine "$VUKO_EXE" --portable >"$log" 2>&1 &
PRODUCT=$!
wait_window 30 "no dashboard window"

# Each trace as OutputDebugString gave it; letters outside the ANSI code
# page come out escaped.
traces() { grep -a -o "OutputDebugStringA \"$1[^\"]*" "$log" | sed 's/^OutputDebugStringA "//' || true; }
gateway_found() { traces 'Vuko kalite: ' | grep -q ' 10\.99\.0\.1, internet 10\.99\.1\.1$'; }
wait_for 30 gateway_found || fail "no probes through the gateway from the forward table: $(traces 'Vuko kalite: ')"
pass "the gateway from the forward table: $(traces 'Vuko kalite: ' | tail -1)"

saves() { traces 'Vuko kay.*t: internet-quality.json kaydedildi' | wc -l; }
# Waits for the monitor's $1-th save and keeps the file as $2.
save_number() {
  local count=$1
  saved() { [ "$(saves)" -ge "$count" ]; }
  wait_for 60 saved || fail "no save number $count of internet-quality.json: $(traces 'Vuko kay')"
  cp "$file" "$2"
}
# The internet host's sent and lost probes over every stored hour, then
# the outages: start, end, seconds, cause, one a line.
figures() {
  python3 - "$1" <<'PY'
import datetime, json, sys
q = json.load(open(sys.argv[1], encoding="utf-8"))
hours = (q.get("hours") or {}).get("internet") or []
print(sum(h.get("sent", 0) for h in hours), sum(h.get("lost", 0) for h in hours))
for o in q.get("outages") or []:
    start = datetime.datetime.fromisoformat(o["start"].replace("Z", "+00:00"))
    end = datetime.datetime.fromisoformat(o["end"].replace("Z", "+00:00")) if o.get("end") else None
    print(o["start"], o.get("end"), (end - start).total_seconds() if end else "", o["cause"])
PY
}

# The quality page is shown, so the state sentence is in the tree.
drv keys ctrl+9 || fail "Ctrl+9"
drv waitname "Kopyala" 10 pushbutton || fail "no Kopyala button on the quality page"

# Every fifth echo request to the internet host dropped, from one save to
# the sixth after it (half a minute of rounds).
save_number 1 "$E2E_DIR/before-loss.json"
first_save=$(saves)
peer_rule ip daddr 10.99.1.1 icmp type echo-request numgen inc mod 5 0 drop
save_number $((first_save + 6)) "$E2E_DIR/after-loss.json"
peer_clear
read -r sent0 lost0 < <(figures "$E2E_DIR/before-loss.json" | head -1)
read -r sent1 lost1 < <(figures "$E2E_DIR/after-loss.json" | head -1)
sent=$((sent1 - sent0)) lost=$((lost1 - lost0))
[ "$sent" -ge 25 ] || fail "only $sent probes to the internet host in six saves"
awk -v s="$sent" -v l="$lost" 'BEGIN { p = 100 * l / s; exit !(p >= 16 && p <= 24) }' ||
  fail "loss $lost of $sent, not 20 % +- 4"
[ "$(figures "$E2E_DIR/after-loss.json" | wc -l)" = 1 ] || fail "an outage from single losses: $(figures "$E2E_DIR/after-loss.json")"
pass "every fifth request dropped: $lost of $sent lost, no outage"

# The whole peer silent: the modem is not there. The silence lasts 6 s, as
# the fault to make; the outage then ends with the first reply.
peer_rule drop
sleep 6
peer_clear
outage_ended() { tree_rows | grep -q 'Modem/yerel ağ' && ! tree_rows | grep -q 'sürüyor'; }
wait_for 20 outage_ended || fail "the modem's outage did not end on the page"

# Outages are told only once the first minute of measuring is over.
measured() { tree_rows | grep -qE 'Bağlantı iyi|Kayıp var'; }
wait_for 90 measured || fail "the page still says it is measuring: $(tree_rows | head -5)"
# The internet host silent, the gateway answering: 16 s of silence, as the
# fault to make, 6 s past the notice's 10 s.
peer_rule ip daddr 10.99.1.1 icmp type echo-request drop
sleep 16
peer_clear
back_told() { traces 'Vuko balon: ' | grep -q 'nternet geri geldi'; }
wait_for 20 back_told || fail "no \"İnternet geri geldi\" balloon: $(traces 'Vuko balon: ')"

# What the operator is shown: Ctrl+C on the page copies both outages, the
# internet host's (the newest) first, and "Rapor kaydet" writes the report
# with the outages' CSV beside it.
copied=$(drv keys ctrl+c >/dev/null && drv clipboard | tr -d '\r')
[ "$(sed -n 1p <<<"$copied")" = "$(printf 'Başlangıç\tBitiş\tSüre (sn)\tNeden')" ] ||
  fail "the copied list's header: $copied"
causes=$(tail -n +2 <<<"$copied" | awk -F'\t' '{ print $4 }' | paste -sd'|')
[ "$causes" = "İnternet|Modem/yerel ağ" ] || fail "the copied outages, newest first: $copied"
pass "Ctrl+C copies the outages, newest first: $causes"
drv press "Rapor kaydet" pushbutton || fail "no Rapor kaydet button"
report_saved() { ls "$data"/reports/internet-kalitesi-*.csv >/dev/null 2>&1; }
wait_for 10 report_saved || fail "no report in $data/reports"
html=$(ls "$data"/reports/internet-kalitesi-*.html) csv=$(ls "$data"/reports/internet-kalitesi-*.csv)
grep -q 'Modem/yerel ağ' "$csv" && grep -q 'İnternet' "$csv" || fail "the report's CSV lacks an outage: $(cat "$csv")"
grep -q '10.99.1.1' "$html" || fail "the report does not name the internet host"
pass "report saved: $(basename "$html") and its CSV"

drv tray-command 102 || fail "no tray window for the exit command"
wait_product_exit 20 || fail "the program did not end"
figures "$file" >"$E2E_DIR/outages.txt"
outages=$(tail -n +2 "$E2E_DIR/outages.txt")
[ "$(echo "$outages" | grep -c .)" = 2 ] || fail "not two outages: $outages"
read -r _ _ seconds1 cause1 < <(echo "$outages" | sed -n 1p)
read -r _ _ seconds2 cause2 < <(echo "$outages" | sed -n 2p)
within() { awk -v s="$1" -v want="$2" 'BEGIN { exit !(s >= want - 4 && s <= want + 4) }'; }
[ "$cause1" = modem ] && within "$seconds1" 6 || fail "the silent peer's outage: $(echo "$outages" | sed -n 1p)"
[ "$cause2" = internet ] && within "$seconds2" 16 || fail "the silent host's outage: $(echo "$outages" | sed -n 2p)"
pass "outages: modem $seconds1 s, internet $seconds2 s"

balloons=$(traces 'Vuko balon: ')
[ "$(echo "$balloons" | grep -c 'nternet kesildi')" = 1 ] || fail "not one outage balloon: $balloons"
[ "$(echo "$balloons" | grep -c 'nternet geri geldi')" = 1 ] || fail "not one return balloon: $balloons"
echo "$balloons" | grep -q 'nternet kesildi: Neden: .*nternet' || fail "the balloon does not name its cause: $balloons"
pass "balloons: $(echo "$balloons" | sed 's/^Vuko balon: //' | paste -sd'|')"
