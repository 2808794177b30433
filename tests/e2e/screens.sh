#!/usr/bin/env bash
# Screenshots of the seven tabs of the running program after 20 s of live data
# with loopback traffic moving, into build/windows/e2e-screens/.
source "$(dirname "$0")/lib.sh"
prepare_prefix
out="$VUKO_BUILD/e2e-screens"
rm -f "$out"/tab[0-5].png; mkdir -p "$out"
data=$(data_dir)

debug="$E2E_DIR/debug.log"
WINEDEBUG=warn+seh wine "$VUKO_EXE" --portable >"$debug" 2>&1 &
PRODUCT=$!
wait_window 30 "no dashboard window"
drv traffic 40 >/dev/null &
wait_for 60 test -s "$data/history.json" || fail "the first audit was not saved"
show_tab 2 || fail "the Windows page was not shown"
drv press "Tam sistem denetimi" pushbutton || fail "Tam sistem denetimi"  # for the comparison card
two_audits() { [ "$(grep -c '"id":' "$data/history.json")" -ge 2 ]; }
wait_for 60 two_audits || fail "the second audit was not saved"
# 20 s of live data: five monitor passes with rates.
live_data() { [ "$(passes_in "$debug")" -ge 5 ]; }
wait_for 40 live_data || fail "only $(passes_in "$debug") monitor passes with rates"
# The loopback adapter's row on the traffic page.
show_tab 3 || fail "the tests page was not shown"
drv set-target 127.0.0.1 || fail "the target box"
drv press Ping pushbutton || fail "Ping"
ping_done() { capture_png "$E2E_DIR/tests.png" && has_text "$E2E_DIR/tests.png" "445x60+255+445"; }
wait_for 30 ping_done || fail "no ping output"
for tab in 0 1 2 3 4 5 6 7; do
  show_tab "$tab" || fail "tab $tab was not shown"
  capture_png "$out/tab$tab.png" || fail "capture of tab $tab"
done

# Traffic drawn in the overview chart, whose summary names a peak above 0.
show_tab 0 || fail "the overview was not shown"
summary=$(tree_rows | awk -F'\t' '$1 == 17 { print $6; exit }')
grep -qE 'en çok [0-9.]*[1-9][0-9.]* ' <<<"$summary" || fail "the overview chart's summary shows no traffic: \"$summary\""
region=$(region_where '$1 == 17') || fail "no chart on the overview"
coloured=$(convert "$out/tab0.png" -crop "$region" +repage -fuzz 12% -fill black -opaque '#ED9234' \
  -fill black -opaque '#00B0B8' -fill white +opaque black -negate -format '%[fx:mean>0]' info:)
[ "$coloured" = 1 ] || fail "no traffic line above the zero line in tab0.png"
pass "seven tabs captured in $out with traffic moving"
drv tray-command 102 || fail "no tray window for the exit command"
wait_product_exit 10 || fail "the program did not end"
