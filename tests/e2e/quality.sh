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
# timing out):
#   every fifth echo request to the internet host dropped for a minute
#     -> its loss 20 % +- 4 between two saves, and no outage;
#   the internet host silent for 32 s -> one outage "internet" of 30 s +- 4,
#     told by the "İnternet kesildi" and "İnternet geri geldi" balloons;
#   all of the peer's input dropped for 24 s -> one outage "modem".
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
printf '{"qualityEnabled": true, "qualityIntervalSeconds": 1, "qualityHost": "10.99.1.1", "qualityGateway": ""}' \
  >"$data/settings.json"

peer_rule() { ip netns exec "$E2E_QUALITY_PEER" nft add rule inet vuko input "$@"; }
peer_clear() { ip netns exec "$E2E_QUALITY_PEER" nft flush chain inet vuko input; }

log="$E2E_DIR/debug.log"
WINEDEBUG=warn+seh wine "$VUKO_EXE" --portable >"$log" 2>&1 &
PRODUCT=$!
drv wait-window 30 || fail "no dashboard window"

# Each trace as OutputDebugString gave it; letters outside the ANSI code
# page come out escaped.
traces() { grep -a -o "OutputDebugStringA \"$1[^\"]*" "$log" | sed 's/^OutputDebugStringA "//' || true; }
gateway_found() { traces 'Vuko kalite: ' | grep -q ' 10\.99\.0\.1, internet 10\.99\.1\.1$'; }
wait_for 30 gateway_found || fail "no probes through the gateway from the forward table: $(traces 'Vuko kalite: ')"
pass "the gateway from the forward table: $(traces 'Vuko kalite: ' | tail -1)"

saves() { traces 'Vuko kay.*t: internet-quality.json kaydedildi' | wc -l; }
# Waits for the monitor's save after the $1-th and keeps the file as $2.
next_save() {
  local after=$1
  saved_after() { [ "$(saves)" -gt "$after" ]; }
  wait_for 75 saved_after || fail "no save of internet-quality.json within 75 s: $(traces 'Vuko kay')"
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

# Every fifth echo request to the internet host dropped, from one save to
# the next (a minute of rounds).
next_save 0 "$E2E_DIR/before-loss.json"
peer_rule ip daddr 10.99.1.1 icmp type echo-request numgen inc mod 5 0 drop
next_save 1 "$E2E_DIR/after-loss.json"
peer_clear
read -r sent0 lost0 < <(figures "$E2E_DIR/before-loss.json" | head -1)
read -r sent1 lost1 < <(figures "$E2E_DIR/after-loss.json" | head -1)
sent=$((sent1 - sent0)) lost=$((lost1 - lost0))
[ "$sent" -ge 50 ] || fail "only $sent probes to the internet host in a minute"
awk -v s="$sent" -v l="$lost" 'BEGIN { p = 100 * l / s; exit !(p >= 16 && p <= 24) }' ||
  fail "loss $lost of $sent, not 20 % +- 4"
[ "$(figures "$E2E_DIR/after-loss.json" | wc -l)" = 1 ] || fail "an outage from single losses: $(figures "$E2E_DIR/after-loss.json")"
pass "every fifth request dropped: $lost of $sent lost, no outage"

# The internet host silent, the gateway answering: for 32 s, since the
# first lost probe comes up to a round after the rule, so that a silence
# of exactly 30 s makes an outage just short of the balloon's 30 s.
peer_rule ip daddr 10.99.1.1 icmp type echo-request drop
sleep 32
peer_clear
sleep 6
# Then the whole peer silent for 24 s: the modem is not there.
peer_rule drop
sleep 24
peer_clear
sleep 6

# What the operator is shown: Ctrl+C on the page copies both outages, the
# modem's (the newest) first, and "Rapor kaydet" writes the report with
# the outages' CSV beside it.
drv keys ctrl+9 || fail "Ctrl+9"
drv waitname "Kopyala" 10 pushbutton || fail "no Kopyala button on the quality page"
copied=$(drv keys ctrl+c >/dev/null && drv clipboard | tr -d '\r')
[ "$(sed -n 1p <<<"$copied")" = "$(printf 'Başlangıç\tBitiş\tSüre (sn)\tNeden')" ] ||
  fail "the copied list's header: $copied"
causes=$(tail -n +2 <<<"$copied" | awk -F'\t' '{ print $4 }' | paste -sd'|')
[ "$causes" = "Modem/yerel ağ|İnternet" ] || fail "the copied outages, newest first: $copied"
pass "Ctrl+C copies the outages, newest first: $causes"
drv press "Rapor kaydet" pushbutton || fail "no Rapor kaydet button"
report_saved() { ls "$data"/reports/internet-kalitesi-*.csv >/dev/null 2>&1; }
wait_for 10 report_saved || fail "no report in $data/reports"
html=$(ls "$data"/reports/internet-kalitesi-*.html) csv=$(ls "$data"/reports/internet-kalitesi-*.csv)
grep -q 'Modem/yerel ağ' "$csv" && grep -q 'İnternet' "$csv" || fail "the report's CSV lacks an outage: $(cat "$csv")"
grep -q '10.99.1.1' "$html" || fail "the report does not name the internet host"
pass "report saved: $(basename "$html") and its CSV"

drv tray-command 102
wait_product_exit 20 || fail "the program did not end"
figures "$file" >"$E2E_DIR/outages.txt"
outages=$(tail -n +2 "$E2E_DIR/outages.txt")
[ "$(echo "$outages" | grep -c .)" = 2 ] || fail "not two outages: $outages"
read -r _ _ seconds1 cause1 < <(echo "$outages" | sed -n 1p)
read -r _ _ seconds2 cause2 < <(echo "$outages" | sed -n 2p)
within() { awk -v s="$1" -v want="$2" 'BEGIN { exit !(s >= want - 4 && s <= want + 4) }'; }
[ "$cause1" = internet ] && within "$seconds1" 30 || fail "the silent host's outage: $(echo "$outages" | sed -n 1p)"
[ "$cause2" = modem ] && within "$seconds2" 24 || fail "the silent peer's outage: $(echo "$outages" | sed -n 2p)"
pass "outages: internet $seconds1 s, modem $seconds2 s"

balloons=$(traces 'Vuko balon: ')
[ "$(echo "$balloons" | grep -c 'nternet kesildi')" = 1 ] || fail "not one outage balloon: $balloons"
[ "$(echo "$balloons" | grep -c 'nternet geri geldi')" = 1 ] || fail "not one return balloon: $balloons"
echo "$balloons" | grep -q 'nternet kesildi: Neden: .*nternet' || fail "the balloon does not name its cause: $balloons"
pass "balloons: $(echo "$balloons" | sed 's/^Vuko balon: //' | paste -sd'|')"
