#!/usr/bin/env bash
# The dashboard at 150 % (LogPixels 144): the window is 1.5 times its
# 96-DPI size, clicks at the scaled places reach their targets, the edit
# boxes sit at the scaled rectangles, and a move to another DPI
# (WM_DPICHANGED) lays everything out again. Writes every tab at 144 DPI
# into build/windows/e2e-screens/tab<N>-144dpi.png.
E2E_SCREEN=2400x1500
source "$(dirname "$0")/lib.sh"
prepare_prefix
out="$VUKO_BUILD/e2e-screens"; mkdir -p "$out"
data=$(data_dir)

DPI=96
px() { echo $(( (2 * $1 * DPI + 96) / 192 )); }
logical_extent() { echo $(( (96 * ($1 - 1) + 47) / DPI + 1 )); }

# A real click at the centre of the tab's element, wherever the scaled
# layout put it.
click_scaled_tab() { drv clickname "${TAB_NAMES[$1]}" pagetab; }

# The boxes at the scaled rectangles of the tests tab for client width $1.
check_edit_rects() {
  local W=$1 tw=$(( $1 - 580 > 170 ? $1 - 580 : 170 )) rects
  rects=$(drv edit-rects)
  [ "$(sed -n 1p <<<"$rects")" = "$(px 258) $(px 207) $(( $(px $((258 + tw))) - $(px 258) )) $(( $(px 237) - $(px 207) )) 1" ] ||
    fail "target box at $DPI DPI: $(sed -n 1p <<<"$rects")"
  [ "$(sed -n 2p <<<"$rects")" = "$(px 258) $(px 263) $(( $(px 458) - $(px 258) )) $(( $(px 289) - $(px 263) )) 1" ] ||
    fail "port box at $DPI DPI: $(sed -n 2p <<<"$rects")"
}

# 96 DPI: the client size of the first window.
start_product --portable
wait_window 30 "no dashboard window at 96 DPI"
read -r W96 H96 < <(drv client-size) || fail "no client size"
drv tray-command 102 || fail "no tray window for the exit command"
wait_product_exit 15 || fail "the program did not end"
pass "96 DPI: client ${W96}x${H96}"

set_log_pixels 144
DPI=144
start_product --portable
wait_window 30 "no dashboard window at 144 DPI"
drv placement | grep -q '^dpi 144$' || fail "the window does not run at 144 DPI: $(drv placement | tr '\n' ' ')"
read -r W H < <(drv client-size) || fail "no client size"
[ "$W" = "$(px "$W96")" ] && [ "$H" = "$(px "$H96")" ] ||
  fail "client ${W}x${H} at 144 DPI is not 1.5 times ${W96}x${H96}"
pass "144 DPI: client ${W}x${H}, 1.5 times the 96-DPI client"
LW=$(logical_extent "$W")

wait_for 60 test -s "$data/history.json" || fail "the first audit was not saved"
shot="$E2E_DIR/shot.png"
tab_ok() { tab_shown "$1"; }
for tab in 0 1 2 3 4 5 6 7; do
  click_scaled_tab "$tab" || fail "click on tab $tab"
  wait_for 5 tab_ok "$tab" || fail "a click at the scaled place of tab $tab did not select it"
done
pass "a click at the scaled place of each tab selects it"

click_scaled_tab 3
wait_for 5 tab_ok 3 || fail "tab 3 not selected"
check_edit_rects "$LW"
pass "edit boxes at the scaled rectangles"
# Ping through the scaled button, loopback only.
drv set-target 127.0.0.1 || fail "set target"
got=$(drv get-target); [ "$got" = 127.0.0.1 ] || fail "target box holds '$got'"
drv clickname Ping pushbutton || fail "Ping"
ping_done() { capture_png "$shot" && has_text "$shot" "$(px 445)x$(px 60)+$(px 255)+$(px 445)"; }
wait_for 30 ping_done || fail "no ping output at 144 DPI"
pass "the scaled Ping button runs the test"

for tab in 0 1 2 3 4 5 6 7; do
  click_scaled_tab "$tab"
  wait_for 5 tab_ok "$tab" || fail "tab $tab not selected"
  capture_png "$out/tab$tab-144dpi.png" || fail "capture of tab $tab"
done
pass "eight tabs at 144 DPI captured in $out"

# A move to a 96-DPI monitor: Windows suggests a rectangle around the
# 96-DPI client area (the frame stays as it is here: the monitor does not
# really change).
click_scaled_tab 3
wait_for 5 tab_ok 3 || fail "tab 3 not selected"
read -r _ l t r b < <(drv placement | grep '^window') || fail "no window placement"
drv dpi-changed 96 "$l" "$t" $(( l + W96 + (r - l) - W )) $(( t + H96 + (b - t) - H )) || fail "WM_DPICHANGED"
DPI=96
read -r W2 H2 < <(drv client-size) || fail "no client size"
[ "$W2" = "$W96" ] && [ "$H2" = "$H96" ] || fail "client ${W2}x${H2} after the change to 96 DPI"
wait_for 5 tab_ok 3 || fail "the page was not painted again after the change to 96 DPI"
check_edit_rects "$(logical_extent "$W2")"
click_scaled_tab 2
wait_for 5 tab_ok 2 || fail "after the change to 96 DPI a click on tab 2 did not select it"
pass "after WM_DPICHANGED: 96-DPI size, boxes and clicks"

drv tray-command 102 || fail "no tray window for the exit command"
wait_product_exit 15 || fail "the program did not end"
