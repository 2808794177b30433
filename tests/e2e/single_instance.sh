#!/usr/bin/env bash
# A start that finds the single-instance mutex taken but no window to bring
# forward (the running instance is elevated or under another account) says
# so in a message box instead of ending silently, and starts nothing.
# It must find no data folder, so no settings.json turns the
# connection-quality watch off: loopback alone, as startup.sh.
E2E_OWN_LOOPBACK=1
E2E_NO_SETTINGS=1
source "$(dirname "$0")/lib.sh"
prepare_prefix
data=$(data_dir)

wine "$VUKO_DRIVER" hold-instance 90 >"$E2E_DIR/holder.log" 2>/dev/null &
wait_for 30 grep -q held "$E2E_DIR/holder.log" || fail "the driver could not take the mutex"

start_product --portable
started=$SECONDS
text=$(drv dialog "Program zaten çalışıyor" 40) || fail "no \"Program zaten çalışıyor\" message"
grep -q "zaten çalışıyor, ancak penceresi öne getirilemedi" <<<"$text" || fail "message: $text"
wait_product_exit 15 || fail "the second start did not end"
[ "$PRODUCT_EXIT" -eq 0 ] || fail "exit code $PRODUCT_EXIT"
[ ! -e "$data" ] || fail "the second start created the data folder"
if tray_icon_shown; then fail "the second start showed a tray icon"; fi
pass "the message came after $((SECONDS - started)) s: $text"
