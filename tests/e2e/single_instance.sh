#!/usr/bin/env bash
# The single instance under Wine. A start that finds the mutex taken but no
# window to bring forward (the running instance is elevated or under another
# account) says so in a message box instead of ending silently, and starts
# nothing. A start that comes while the instance is ending (its mutex still
# held, its window closing or gone) waits for its end and becomes the
# instance, both when the holder goes a few seconds later and when the
# program itself was just ended from the tray.
# It must find no data folder, so no settings.json turns the
# connection-quality watch off: loopback alone, as startup.sh.
E2E_OWN_LOOPBACK=1
E2E_NO_SETTINGS=1
source "$(dirname "$0")/lib.sh"
prepare_prefix
data=$(data_dir)

hold_instance() {  # hold_instance SECONDS: the mutex owned, without any window
  : >"$E2E_DIR/holder.log"
  wine "$VUKO_DRIVER" hold-instance "$1" >"$E2E_DIR/holder.log" 2>/dev/null &
  HOLDER=$!
  wait_for 30 grep -q held "$E2E_DIR/holder.log" || fail "the driver could not take the mutex"
}
no_message() { ! drv dialog "Program zaten çalışıyor" 0 >/dev/null; }

hold_instance 90
start_product --portable
started=$SECONDS
text=$(drv dialog "Program zaten çalışıyor" 40) || fail "no \"Program zaten çalışıyor\" message"
grep -q "zaten çalışıyor, ancak penceresi öne getirilemedi" <<<"$text" || fail "message: $text"
wait_product_exit 15 || fail "the second start did not end"
[ "$PRODUCT_EXIT" -eq 0 ] || fail "exit code $PRODUCT_EXIT"
[ ! -e "$data" ] || fail "the second start created the data folder"
if tray_icon_shown; then fail "the second start showed a tray icon"; fi
pass "the message came after $((SECONDS - started)) s: $text"
kill "$HOLDER"; wait "$HOLDER" 2>/dev/null || true

# An instance that is ending: the mutex is held 4 s more, with no window.
hold_instance 4
held_at=$SECONDS
start_product --portable
wait_window 40 "no window: the start did not take over from the ending holder"
[ $((SECONDS - held_at)) -ge 3 ] || fail "a window came while the mutex was still held"
no_message || fail "the start said the program was running"
pass "a start while the holder was ending became the instance once it had gone"

# The program itself ended from the tray and started again at once, without
# waiting for the old process to go.
first=$PRODUCT
drv tray-command 102 || fail "tray exit command"
start_product --portable
second=$PRODUCT
PRODUCT=$first
wait_product_exit 20 || fail "the ended instance did not go"
PRODUCT=$second
wait_for 40 drv visible || fail "no window after a start right after the exit"
kill -0 "$second" 2>/dev/null || fail "the new start ended instead of becoming the instance"
no_message || fail "the new start said the program was running"
pass "a start right after the tray's exit became the instance"
drv tray-command 102 || fail "no tray window for the exit command"
wait_product_exit 20 || fail "the program did not end"
