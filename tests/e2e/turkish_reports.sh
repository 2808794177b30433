#!/usr/bin/env bash
# Both PowerShell reports arrive as pure ASCII with \u escapes and decode
# with their Turkish texts intact: an adapter report whose adapter names are
# not interfaces of this machine (so the program falls back to the script
# on every pass and shows the script's adapters) and the stand-in's live
# audit. Screenshots of the traffic and Windows-information tabs go to
# build/windows/e2e-screens/turkish-*.png.
source "$(dirname "$0")/lib.sh"
prepare_prefix
out="$VUKO_BUILD/e2e-screens"; mkdir -p "$out"
data=$(data_dir)
log="$E2E_DIR/standin.log"
fixture="$E2E_DIR/adapters.json"
printf '%s' '{"adapters":[{"name":"Yerel A\u011f Ba\u011flant\u0131s\u0131","description":"A\u011f kart\u0131 \ud83d\udcf6","status":"Up","ipv4":"192.0.2.7","mac":"00-15-5D-01-02-03","linkSpeed":"1 Gbps","inBytes":5000000,"outBytes":1000000,"hasPackets":true,"inPackets":4000,"outPackets":900}],"tcpCount":0}' >"$fixture"
LC_ALL=C grep -q '[^ -~]' "$fixture" && fail "the fixture is not pure ASCII"
export VUKO_STANDIN_LOG="$(winepath -w "$log")"
export VUKO_STANDIN_ADAPTER_FIXTURE="$(winepath -w "$fixture")"

start_product --portable
wait_window 30 "no dashboard window"
wait_for 60 test -s "$data/history.json" || fail "the first audit was not saved"
# The in-process reading cannot find "Yerel Ağ Bağlantısı": after two passes
# the script serves every pass.
script_starts_at_least() { [ "$(grep -c Get-NetAdapterStatistics "$log" 2>/dev/null)" -ge "$1" ]; }
wait_for 30 script_starts_at_least 3 || fail "no fallback to the script"
# A second audit, which copies the live adapters into its record.
click_tab 2 || fail "the tab 2 press"
drv press "Tam sistem denetimi" pushbutton || fail "Tam sistem denetimi"
audits_at_least() { [ "$(grep -o '"computer"' "$data/history.json" | wc -l)" -ge "$1" ]; }
wait_for 60 audits_at_least 2 || fail "the second audit was not saved"
for text in 'Yerel Ağ Bağlantısı' 'Ağ kartı 📶' 'Yerel disk bölümü' ' gün '; do
  grep -qF "$text" "$data/history.json" || fail "history.json lacks \"$text\""
done
grep -qF $'\xEF\xBF\xBD' "$data/history.json" && fail "history.json holds U+FFFD"
pass "adapter report and audit decoded with their Turkish texts"
show_tab 1 || fail "the traffic tab was not shown"
capture_png "$out/turkish-traffic.png" || fail "capture of the traffic tab"
show_tab 2 || fail "the Windows-information tab was not shown"
capture_png "$out/turkish-windows.png" || fail "capture of the Windows-information tab"
pass "screenshots in $out"
drv tray-command 102 || fail "no tray window for the exit command"
wait_product_exit 10 || fail "the program did not end"
