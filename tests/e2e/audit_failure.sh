#!/usr/bin/env bash
# A PC where PowerShell ends every script with an error (a policy, an
# antivirus): the first audit fails, the Windows page says so in the alert
# colour ("Son denetim başarısız (HH:MM): …"), the status banner tells it,
# and no history.json is written. Once PowerShell answers again, "Tam sistem
# denetimi" stores an audit and the line is gone.
source "$(dirname "$0")/lib.sh"
prepare_prefix
bin="$E2E_DIR/bin"
mkdir -p "$bin"
cp "$VUKO_BUILD/tests/e2e/vuko_refusing_powershell.exe" "$bin/powershell.exe" || fail "no refusing powershell.exe built"
standin="$VUKO_BUILD/tools/powershell_standin/powershell.exe"
[ -f "$standin" ] || fail "no powershell stand-in built"
export WINEPATH="$(winepath -w "$bin");$WINEPATH"
data=$(data_dir)
shots="$VUKO_BUILD/e2e-screens"
mkdir -p "$shots"

# How far red outweighs green at the reddest pixel of a region (0..1): the
# alert colour #C62828 gives about 0.6, black, teal and grey text none.
redness() { convert "$1" -crop "$2" +repage -fx 'r-g' -format '%[fx:maxima.r]' info:; }
alert_text() { awk -v v="$(redness "$1" "$2")" 'BEGIN { exit !(v > 0.4) }'; }

start_product --portable
wait_window 30 "no dashboard window"

# The overview's status banner tells the failure once...
failure='Son denetim başarısız ('
told() { status_banner | grep -qF "$failure"; }
wait_for 60 told || fail "the status banner did not tell the failed audit: \"$(status_banner)\""
banner=$(region_where '$1 == 8')
capture_png "$shots/audit-failed-banner.png"
has_text "$shots/audit-failed-banner.png" "$banner" || fail "an empty status banner"
# ...and the Windows page shows it, in the alert colour, for as long as no
# audit succeeds.
show_tab 2 || fail "the Windows page was not shown"
failure_line() { region_where '$1 != 8 && index($5, "'"$failure"'") == 1'; }
failed_shown() {
  line=$(failure_line) && capture_png "$shots/audit-failed.png" && alert_text "$shots/audit-failed.png" "$line"
}
wait_for 10 failed_shown || fail "no failure line on the Windows page"
if told; then fail "the banner told the failure again"; fi
[ ! -e "$data/history.json" ] || fail "a failed audit wrote history.json"
pass "the failed audit is told in the banner once and shown on the Windows page; history.json untouched"

# PowerShell answers again: the next audit is stored and the line goes.
cp "$standin" "$bin/powershell.new" && mv -f "$bin/powershell.new" "$bin/powershell.exe"
drv press "Tam sistem denetimi" pushbutton || fail "Tam sistem denetimi"
wait_for 60 test -s "$data/history.json" || fail "the audit after the failure was not saved"
cleared() {
  ! failure_line >/dev/null && capture_png "$shots/audit-recovered.png" &&
    ! alert_text "$shots/audit-recovered.png" "$line" && has_text "$shots/audit-recovered.png" "$line"
}
wait_for 10 cleared || fail "the failure line stayed after a good audit"
pass "a good audit clears the failure line"

drv tray-command 102 || fail "no tray window for the exit command"
wait_product_exit 10 || fail "the program did not end"
