#!/usr/bin/env bash
# The data quota under Wine. A limit of 0.0625 GB (64 MiB) with 48 MiB
# already used today and gentle loopback traffic (about 4 MiB a monitor
# pass, received and sent) give the 80 % balloon and then the 100 % one; after a restart
# neither comes again, and the tray tip shows the quota. Then the form of
# the data-usage page: a wrong limit is refused and nothing is saved, a
# limit typed into its box with a decimal comma and saved with Enter is in
# settings.json, and Esc closes the form without hiding the window.
# Balloons and tips are traced with OutputDebugString (Wine's seh channel).
E2E_OWN_LOOPBACK=1
source "$(dirname "$0")/lib.sh"
prepare_prefix
out="$VUKO_BUILD/e2e-screens"
mkdir -p "$out"
data=$(data_dir)
mkdir -p "$data"
usage="$data/traffic-usage.json"
settings="$data/settings.json"

# The cycle starts today (a day past the 28th starts on the 28th), so on
# most days no estimate is made yet and the heading warning stays out of
# the way; the test allows it once.
day=$(date +%-d)
[ "$day" -le 28 ] || day=28
test_settings "{\"dataLimitGB\": 0.0625, \"dataLimitStartDay\": $day}"
python3 - "$usage" <<'PY'
import datetime, json, sys
day = {"date": datetime.date.today().isoformat(),
       "adapters": [{"name": "Ethernet", "received": 40 * 2**20, "sent": 8 * 2**20}]}
with open(sys.argv[1], "w", encoding="utf-8") as f:
    json.dump({"days": [day]}, f)
PY

setting() {
  python3 -c 'import json, sys; print(json.load(open(sys.argv[1], encoding="utf-8-sig")).get(sys.argv[2]))' "$settings" "$1"
}
warnings_given() {
  python3 -c 'import json, sys; q = json.load(open(sys.argv[1])).get("quotaWarnings") or {}; print(q.get("near"), q.get("reached"))' "$usage"
}
# Each trace once, as OutputDebugString gave it; Wine prints it in the ANSI
# code page, other letters escaped ("g\xfcn").
traces() { grep -a -o "OutputDebugStringA \"$2[^\"]*" "$1" | sed 's/^OutputDebugStringA "//' || true; }
quota_balloons() { traces "$1" 'Vuko balon: Veri kotas'; }
near() { quota_balloons "$1" | grep -q ': Kotan.*n %80.i kullan.*ld.*: [0-9.]* MB / 64.0 MB, [0-9]* g.*n kald'; }
reached() { quota_balloons "$1" | grep -q ': Kotan.*n %100.* kullan.*ld.*: [0-9.]* MB / 64.0 MB, [0-9]* g.*n kald'; }

log1="$E2E_DIR/debug1.log"
WINEDEBUG=warn+seh wine "$VUKO_EXE" --portable >"$log1" 2>&1 &
PRODUCT=$!
wait_window 30 "no dashboard window"
drv traffic 50 512 >/dev/null &
traffic=$!
wait_for 90 reached "$log1" || fail "no 100 % balloon; quota balloons: $(quota_balloons "$log1")"
near "$log1" || fail "no 80 % balloon before the 100 % one: $(quota_balloons "$log1")"
first_near=$(quota_balloons "$log1" | grep -n '%80' | head -1 | cut -d: -f1)
first_full=$(quota_balloons "$log1" | grep -n '%100' | head -1 | cut -d: -f1)
[ "$first_near" -lt "$first_full" ] || fail "the 100 % balloon came before the 80 % one"
[ "$(quota_balloons "$log1" | grep -c '%80')" = 1 ] || fail "the 80 % balloon came twice"
[ "$(quota_balloons "$log1" | wc -l)" -le 3 ] || fail "too many quota balloons: $(quota_balloons "$log1")"
# Kept at once: the file says so before the program ends.
[ "$(warnings_given)" = "True True" ] || fail "traffic-usage.json does not hold the warnings given: $(warnings_given)"
pass "80 % then 100 % balloon: $(quota_balloons "$log1" | sed 's/^Vuko balon: //' | paste -sd'|')"

drv tray-command 102 || fail "no tray window for the exit command"
wait_product_exit 15 || fail "the program did not end"

log2="$E2E_DIR/debug2.log"
WINEDEBUG=warn+seh wine "$VUKO_EXE" --portable >"$log2" 2>&1 &
PRODUCT=$!
wait_window 30 "no dashboard window after the restart"
tips() { traces "$log2" 'Vuko ipucu: ' | grep -c ' Kota %1[0-9][0-9]$' || true; }
four_tips() { [ "$(tips)" -ge 4 ]; }
wait_for 60 four_tips || fail "the tray tip does not show the quota past 100 %"
wait "$traffic" || true
if grep -a -q 'Vuko balon: Veri kotas' "$log2"; then fail "a quota balloon again after the restart: $(quota_balloons "$log2")"; fi
pass "after the restart: $(tips) passes, no quota balloon; last tip: $(traces "$log2" 'Vuko ipucu: ' | tail -1)"

# The form: the data-usage tab, then "Kotayı ayarla" on the quota card.
drv keys ctrl+7 || fail "Ctrl+7"
drv press "Kotayı ayarla" pushbutton || fail "Kotayı ayarla"
quota_boxes() { drv edit-rects | sed -n 3,4p | awk '{ print $5 }' | tr -d '\n'; }
form_open() { [ "$(quota_boxes)" = 11 ]; }
form_closed() { [ "$(quota_boxes)" = 00 ]; }
wait_for 5 form_open || fail "the quota form's boxes are not shown: $(drv edit-rects | tr '\n' ' ')"

drv set-text 2 "64 GB" || fail "set-text on the limit box"
# The refusal line is read out (EVENT_SYSTEM_ALERT) with its text.
events="$E2E_DIR/events.log"
# Straight to the file: the driver flushes each line, a pipe would hold them.
wine "$VUKO_DRIVER" events 8 >"$events" 2>>"$E2E_DIR/driver.log" &
watcher=$!
wait_for 5 grep -qs '^watching' "$events" || fail "no event hook"
drv keys enter || fail "Enter"
alert_heard() { tr -d '\r' <"$events" | grep -q '^alert	.'; }
wait_for 5 alert_heard || fail "no alert event for the refusal: $(cat "$events")"
refusal=$(tr -d '\r' <"$events" | grep -m1 '^alert	' | cut -f2)
# The refusal is drawn by the handler that would have saved: once it shows,
# the form and settings.json are as that handler left them.
refused() {
  local at
  at=$(region_of "$refusal") && capture_png "$out/quota-form-refused.png" || return 1
  [ "$(convert "$out/quota-form-refused.png" -crop "$at" +repage -fuzz 15% -fill black -opaque '#C42626' \
    -fill white +opaque black -negate -format '%[fx:mean>0]' info:)" = 1 ]
}
wait_for 5 refused || fail "no refusal in the alert colour beside the limit box: $refusal"
wait "$watcher" || true
form_open || fail "a refused limit closed the form"
[ "$(setting dataLimitGB)" = 0.0625 ] || fail "a refused limit changed settings.json: $(setting dataLimitGB)"
pass "a wrong limit is refused and said beside its box; nothing saved"

drv set-text 2 "0,125" || fail "set-text on the limit box"
drv keys enter || fail "Enter"
saved() { [ "$(setting dataLimitGB)" = 0.125 ]; }
wait_for 5 saved || fail "settings.json does not hold the new limit: $(setting dataLimitGB)"
[ "$(setting dataLimitStartDay)" = "$day" ] || fail "the start day changed: $(setting dataLimitStartDay)"
wait_for 5 form_closed || fail "the form stayed open after the save"
capture_png "$out/quota-saved.png" || fail "capture after the save"
pass "0,125 typed and Enter: settings.json has dataLimitGB $(setting dataLimitGB)"

drv clickname "Kotayı ayarla" pushbutton || fail "click on Kotayı ayarla"
wait_for 5 form_open || fail "the form did not open again"
drv keys esc || fail "Esc"
wait_for 5 form_closed || fail "Esc did not close the form"
drv visible || fail "Esc hid the window while the form was open"
pass "Esc closes the form and the window stays"

drv tray-command 102 || fail "no tray window for the exit command"
wait_product_exit 15 || fail "the program did not end"
