#!/usr/bin/env bash
# Data usage under Wine: with loopback traffic moving, the day's total of the
# loopback adapter grows and the data-usage page draws it; after the tray's
# exit command and a restart, the total read back from traffic-usage.json is
# still there. Screenshots of the page into build/windows/e2e-screens/.
source "$(dirname "$0")/lib.sh"
prepare_prefix
out="$VUKO_BUILD/e2e-screens"
mkdir -p "$out"
data=$(data_dir)
usage="$data/traffic-usage.json"
usage_tab=6

# The loopback adapter's received bytes today, from the file (0 when none).
loopback_today() { usage_today "$usage"; }

# Bars of the day chart (the page's first chart): turquoise or orange
# pixels in its area.
bars_drawn() {
  local png=$1 region
  region=$(region_where '$1 == 17') || return 1
  [ "$(convert "$png" -crop "$region" +repage -fuzz 12% -fill black -opaque '#ED9234' \
      -fill black -opaque '#00B0B8' -fill white +opaque black -negate -format '%[fx:mean>0]' info:)" = 1 ]
}

start_product --portable
wait_window 30 "no dashboard window"
drv traffic 24 >/dev/null &
traffic=$!
has_loopback_bytes() { [ "$(loopback_today)" -gt 0 ]; }
wait_for 40 has_loopback_bytes || fail "no loopback bytes saved for today after 40 s"
before=$(loopback_today)
show_tab "$usage_tab" || fail "the data-usage tab was not shown"
capture_png "$out/usage.png" || fail "capture of the data-usage page"
bars_drawn "$out/usage.png" || fail "no day bar drawn on the data-usage page"
pass "today's loopback total $before bytes saved and drawn"

wait "$traffic" || true
drv tray-command 102 || fail "no tray window for the exit command"
wait_product_exit 15 || fail "the program did not end"
at_exit=$(loopback_today)
[ "$at_exit" -ge "$before" ] || fail "the total went back at exit: $before then $at_exit"

start_product --portable
wait_window 30 "no dashboard window after the restart"
show_tab "$usage_tab" || fail "the data-usage tab was not shown after the restart"
capture_png "$out/usage-restart.png" || fail "capture after the restart"
bars_drawn "$out/usage-restart.png" || fail "the day bar is gone after the restart"
after=$(loopback_today)
[ "$after" -ge "$at_exit" ] || fail "the total was lost over the restart: $at_exit then $after"
pass "the total $at_exit survived the exit and the restart"
drv tray-command 102 || fail "no tray window for the exit command"
wait_product_exit 15 || fail "the program did not end"
