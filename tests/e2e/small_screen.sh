#!/usr/bin/env bash
# A 1366 x 768 laptop screen: the first window lies wholly inside the work
# area, and the lines at the bottom of its client area (the overview's
# bottom line, the status banner) are on the screen. Writes the screen as
# build/windows/e2e-screens/small-screen-1366x768.png.
E2E_SCREEN=1366x768
source "$(dirname "$0")/lib.sh"
prepare_prefix
out="$VUKO_BUILD/e2e-screens"; mkdir -p "$out"
data=$(data_dir)

start_product --portable
wait_window 30 "no dashboard window"
placement=$(drv placement)
read -r _ l t r b < <(grep '^window' <<<"$placement")
read -r _ wl wt wr wb < <(grep '^work' <<<"$placement")
read -r _ cl ct cr cb < <(grep '^client' <<<"$placement")
[ "$l" -ge "$wl" ] && [ "$t" -ge "$wt" ] && [ "$r" -le "$wr" ] && [ "$b" -le "$wb" ] ||
  fail "window $l,$t-$r,$b not inside the work area $wl,$wt-$wr,$wb"
pass "window $l,$t-$r,$b inside the work area $wl,$wt-$wr,$wb"
H=$((cb - ct))

# The overview's bottom line, read from the screen itself.
screen="$E2E_DIR/screen.png"
bottom_line() { import -window root "$screen" 2>/dev/null && has_text "$screen" "400x23+$((cl + 238))+$((cb - 42))"; }
wait_for 30 bottom_line || fail "the overview's bottom line is not on the screen"
pass "bottom line of the overview visible"

# The status banner at the bottom of the reports page.
wait_for 60 test -s "$data/history.json" || fail "the first audit was not saved"
click_tab 4 || fail "the tab 4 press"
drv press "HTML raporu" pushbutton || fail "export html"
wait_for 10 compgen -G "$data/reports/*.html" >/dev/null || fail "no html report"
# The banner's place, moved from the client area to the screen.
banner_on_screen() {
  region_where '$1 == 8' | awk -F'[x+]' -v l="$cl" -v t="$ct" '{ printf "%sx%s+%s+%s\n", $1, $2, $3 + l, $4 + t }'
}
banner() {
  local at
  at=$(banner_on_screen) && import -window root "$screen" 2>/dev/null && has_text "$screen" "$at" &&
    awk -F'[x+]' -v b="$cb" '{ exit !($4 + $2 <= b) }' <<<"$at"
}
wait_for 10 banner || fail "the status banner is not on the screen"
cp "$screen" "$out/small-screen-1366x768.png"
pass "status banner visible at the bottom (client height $H)"

drv tray-command 102 || fail "no tray window for the exit command"
wait_product_exit 15 || fail "the program did not end"
