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
wait_window 30 "no dashboard window"
# The first audit starts with the first frame and hangs in powershell.exe
# (up to its 50-second limit).
wait_for 30 test -f "$marker" || fail "powershell.exe was not started"
show_tab 2 || fail "the Windows page was not shown"
drv clickname "Tam sistem denetimi" pushbutton || fail "no \"Tam sistem denetimi\" button"
already="Bir denetim zaten sürüyor; bitince sonuç burada görünür."
told() { [ "$(status_banner)" = "$already" ]; }
wait_for 10 told || fail "the banner is not the already-running one: \"$(status_banner)\""
capture_png "$shots/scan-while-auditing.png"
pass "the audit button while an audit runs: the already-running banner"
