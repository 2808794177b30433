#!/usr/bin/env bash
# The audit button while an audit runs: a powershell.exe that hangs keeps the
# first audit running, so the button starts nothing and the banner says that
# one is already running; its picture stays in e2e-screens/ to be looked at.
source "$(dirname "$0")/lib.sh"
prepare_prefix
hang="$E2E_DIR/hang"
mkdir -p "$hang"
cp "$VUKO_BUILD/tests/e2e/vuko_hang_probe.exe" "$hang/powershell.exe"
export WINEPATH="$(winepath -w "$hang");$WINEPATH"
marker="$E2E_DIR/powershell-started"
export VUKO_HANG_MARKER="$(winepath -w "$marker")"
shots="$VUKO_BUILD/e2e-screens"
mkdir -p "$shots"

start_product --portable
drv wait-window 30 || fail "no dashboard window"
read -r W H < <(drv client-size)
# The first audit starts with the first frame and hangs in powershell.exe
# (up to its 50-second limit).
wait_for 30 test -f "$marker" || fail "powershell.exe was not started"
click_tab 2
drv click $((W - 240 + 50)) 125 || fail "Tam sistem denetimi"
sleep 0.5
capture_png "$shots/scan-while-auditing.png"
banner=$(png_pixel "$shots/scan-while-auditing.png" 245 $((H - 53)))
[ "$banner" = "E5F8F9" ] || fail "no status banner (pixel $banner)"
# "Bir denetim zaten sürüyor; bitince sonuç burada görünür." reaches well
# past where "Windows sistem denetimi başlatıldı." ends.
has_text "$shots/scan-while-auditing.png" "80x14+540+$((H - 60))" ||
  fail "the banner is not the already-running one"
pass "the audit button while an audit runs: the already-running banner"
