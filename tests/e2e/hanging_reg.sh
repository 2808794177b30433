#!/usr/bin/env bash
# A reg.exe that hangs, first on the PATH: switching autostart on fails after
# 30 s with a message, and the window keeps painting while it waits.
source "$(dirname "$0")/lib.sh"
prepare_prefix
hang="$E2E_DIR/hang"
mkdir -p "$hang"
cp "$VUKO_BUILD/tests/e2e/vuko_hang_probe.exe" "$hang/reg.exe"
export WINEPATH="$(winepath -w "$hang");$WINEPATH"
marker="$E2E_DIR/reg-started"
export VUKO_HANG_MARKER="$(winepath -w "$marker")"

start_product --portable
wait_window 30 "no dashboard window"
data=$(data_dir)
click_tab 5 || fail "the tab 5 press"
# From the click: the driver's last call on the accessible object waits
# while the window's thread waits for reg.exe, so it returns late.
started=$SECONDS
drv clickname "Windows başlangıcı: Kapalı" pushbutton || fail "autostart"
wait_for 30 test -f "$marker" || fail "reg.exe was not started"

# While reg.exe hangs: black paint over the window is painted over again.
wine "$hang/reg.exe" scribble || fail "could not paint over the window"
repainted() { [ "$(drv pixel 20 20)" != "000000" ]; }
wait_for 10 repainted || fail "the window did not repaint while reg.exe hung"
pass "the window keeps painting while reg.exe hangs"

text=$(drv dialog "Windows başlangıcı" 60) || fail "no \"Windows başlangıcı\" message"
took=$((SECONDS - started))
grep -q "30 saniyelik süre sınırı aşıldı" <<<"$text" || fail "message: $text"
[ "$took" -ge 28 ] || fail "the call ended after ${took} s, before its limit"
[ "$took" -le 45 ] || fail "the call ended after ${took} s"
if grep -q '"autoStart": true' "$data/settings.json" 2>/dev/null; then fail "autostart saved as on"; fi
pass "runHidden failed after ${took} s: $text"

drv tray-command 102 || fail "no tray window for the exit command"
wait_product_exit 20 || fail "the program did not end"
pass "the program ends normally afterwards"
