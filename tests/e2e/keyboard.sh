#!/usr/bin/env bash
# The dashboard from the keyboard: Ctrl+1 … Ctrl+9 and Ctrl+Tab switch tabs,
# Enter in the target box runs Ping (typed target: loopback), Esc hides the
# window while the tray icon is shown.
source "$(dirname "$0")/lib.sh"
prepare_prefix
shot="$E2E_DIR/shot.png"

expect_tab() {  # expect_tab TAB KEYS...
  local want=$1; shift
  drv keys "$@" || fail "keys $*"
  wait_for 5 tab_shown "$want" || fail "after $* the selected tab is $(selected_tab), not $want"
}

start_product --portable
wait_window 30 "no dashboard window"
drv visible || fail "window not shown"

expect_tab 2 ctrl+3
expect_tab 6 ctrl+7
expect_tab 7 ctrl+8
expect_tab 8 ctrl+9
expect_tab 0 ctrl+tab
expect_tab 8 ctrl+shift+tab
expect_tab 3 ctrl+4
pass "Ctrl+number and Ctrl+Tab switch tabs"

# Ctrl+4 put the focus in the target box; the test types over an emptied
# box, so that nothing but the loopback address can be pinged.
[ "$(drv edit-rects | sed -n 1,2p | awk '{ print $5 }' | tr -d '\n')" = 11 ] || fail "edit boxes not shown"
drv set-target "" || fail "empty the target box"
drv keys text:127.0.0.1 || fail "typing"
[ "$(drv get-target)" = 127.0.0.1 ] || fail "typed target is '$(drv get-target)'"
drv keys enter || fail "Enter"
ping_done() { capture_png "$shot" && has_text "$shot" "445x60+255+445"; }
wait_for 30 ping_done || fail "Enter in the target box showed no ping output"
pass "typed 127.0.0.1 and Enter: ping output shown"

wait_for 10 tray_icon_shown || fail "no tray icon"
drv keys esc || fail "Esc"
wait_for 5 bash -c "! wine '$VUKO_DRIVER' visible 2>/dev/null" || fail "Esc did not hide the window"
kill -0 "$PRODUCT" || fail "Esc ended the program"
pass "Esc hides the window, the program runs on"

drv tray-command 102 || fail "no tray window for the exit command"
wait_product_exit 15 || fail "the program did not end"
