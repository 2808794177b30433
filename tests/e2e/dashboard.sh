#!/usr/bin/env bash
# The dashboard end to end: every tab, adapter selection, an audit, the three
# exports, a ping of 127.0.0.1, the autostart toggle, closing to the tray, a
# second start and the tray's exit command.
source "$(dirname "$0")/lib.sh"
prepare_prefix
data=$(data_dir)
shots="$E2E_DIR/shots"; mkdir -p "$shots"

start_product --portable
wait_window 30 "no dashboard window"
read -r W H < <(drv client-size) || fail "no client size"
pass "window shown, client ${W}x${H}"
# The first audit (started at launch) lands in history.json.
wait_for 60 test -s "$data/history.json" || fail "the first audit was not saved"
pass "first audit saved"

for tab in 0 1 2 3 4 5 6 7; do
  click_tab "$tab" || fail "click on tab $tab"
done
pass "all eight tabs clicked"

# An adapter row on the overview (a target named by an adapter of the
# interface table), then "Tüm adaptörler" on the traffic page.
show_tab 0 || fail "the overview was not shown"
aliases=$(wine "$VUKO_BUILD/tests/e2e/vuko_if_table.exe" 2>/dev/null | tr -d '\r' | cut -f1)
adapter_row() {
  tree_rows | awk -F'\t' 'NR == FNR { alias[$0] = 1; next } ($1 == 34 || $1 == 43) && ($5 in alias) { print $5; exit }' \
    <(printf '%s\n' "$aliases") -
}
has_adapter_row() { [ -n "$(adapter_row)" ]; }
wait_for 10 has_adapter_row || fail "no adapter row on the overview; interfaces: $(echo $aliases)"
adapter=$(adapter_row)
drv press "$adapter" || fail "adapter row $adapter"
show_tab 1 || fail "the traffic page was not shown"
drv press "Tüm adaptörler" pushbutton || fail "Tüm adaptörler"
pass "adapter row $adapter and Tüm adaptörler pressed"

# "Tam sistem denetimi" on the Windows information page: a second audit.
click_tab 2 || fail "the tab 2 press"
drv press "Tam sistem denetimi" pushbutton || fail "Tam sistem denetimi"
two_audits() { [ "$(grep -c '"id":' "$data/history.json")" -ge 2 ]; }
wait_for 60 two_audits || fail "the requested audit was not saved"
pass "Tam sistem denetimi added a second audit"

# The three exports, each announced in the status banner.
click_tab 4 || fail "the tab 4 press"
for kind in html csv json; do
  drv press "${kind^^} raporu" pushbutton || fail "export $kind"
  wait_for 10 compgen -G "$data/reports/Vuko-Rurozi-Ag-*.$kind" >/dev/null || fail "no $kind report"
done
banner_shown() { status_banner | grep -q '^Rapor kaydedildi: .*\.json$'; }
wait_for 5 banner_shown || fail "no status banner after the exports: \"$(status_banner)\""
capture_png "$shots/reports.png"
head -c 3 "$(ls "$data"/reports/*.csv | head -1)" | od -An -tx1 | grep -q "ef bb bf" || fail "CSV without BOM"
grep -q '<h2>Diskler</h2>' "$(ls "$data"/reports/*.html | head -1)" || fail "HTML report incomplete"
pass "three reports written, banner shown"

# Ping: target set to loopback first, then the output appears.
click_tab 3 || fail "the tab 3 press"
drv set-target 127.0.0.1 || fail "set target"
drv press Ping pushbutton || fail "Ping"
ping_done() { capture_png "$shots/tests.png" && has_text "$shots/tests.png" "445x60+255+445"; }
wait_for 30 ping_done || fail "no ping output"
pass "ping output shown"

# Autostart on: the Run value and settings.json; off again: both undone.
click_tab 5 || fail "the tab 5 press"
run_value() { wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Run' /v VukoVirivizudeAgRuroziZirazu 2>/dev/null | tr -d '\r'; }
drv press "Windows başlangıcı: Kapalı" pushbutton || fail "autostart"
wait_for 15 bash -c "grep -q '\"autoStart\": true' '$data/settings.json'" || fail "settings.json not saved"
run_value | grep -q -- '--background --portable' || fail "Run value missing"
drv press "Windows başlangıcı: Açık" pushbutton || fail "autostart off"
wait_for 15 bash -c "grep -q '\"autoStart\": false' '$data/settings.json'" || fail "settings.json not saved again"
if run_value | grep -q VukoVirivizude; then fail "Run value not removed"; fi
pass "autostart toggled on and off"

# Closing only hides the window; a second start brings it back.
drv close || fail "the close command"
wait_for 5 bash -c "! wine '$VUKO_DRIVER' visible 2>/dev/null" || fail "window not hidden"
kill -0 "$PRODUCT" || fail "closing the window ended the program"
set +e; timeout 30 wine "$VUKO_EXE" --portable >/dev/null 2>&1; second=$?; set -e
[ "$second" -eq 0 ] || fail "second start exited $second"
wait_for 5 drv visible || fail "the second start did not bring the window forward"
pass "close hides; a second start shows the window and exits 0"

# The tray's exit command ends the program and removes the icon.
tray_icon_shown || fail "no tray icon"
drv tray-command 102 || fail "tray exit command"
wait_product_exit 10 || fail "the program did not end within 10 s"
[ "$PRODUCT_EXIT" -eq 0 ] || fail "exit code $PRODUCT_EXIT"
if tray_icon_shown; then fail "tray icon left behind"; fi
pass "tray exit ends with 0 and removes the icon"
