#!/usr/bin/env bash
# Switches, the data folder and the single instance, end to end under Wine.
# The first start finds no data folder, so no settings.json turns the
# connection-quality watch off: the test runs in a network namespace with
# loopback alone, where its probes have no route and none is sent.
E2E_OWN_LOOPBACK=1
E2E_NO_SETTINGS=1
source "$(dirname "$0")/lib.sh"
prepare_prefix

set +e
wine "$VUKO_EXE" --no-such-switch >/dev/null 2>&1; code=$?
set -e
[ "$code" -eq 2 ] || fail "unknown switch exited $code, expected 2"
pass "unknown switch exits 2"

set +e
wine "$VUKO_EXE" -help >/dev/null 2>&1; code=$?
set -e
[ "$code" -eq 0 ] || fail "-help exited $code, expected 0"
pass "-help exits 0"

data="$(wine_env_path LOCALAPPDATA)/VukoVirivizude/DorvanetAnaliz"
[ ! -e "$data" ] || fail "data folder exists before the first start"

wine "$VUKO_EXE" --portable --background >/dev/null 2>&1 &
first=$!
wait_for 20 test -d "$data" || fail "the data folder was not created: $data"
pass "--portable --background created $data"

# The second start must find the first and leave the data folder alone.
rmdir "$data"
start=$SECONDS
set +e
timeout 20 wine "$VUKO_EXE" --portable >/dev/null 2>&1; code=$?
set -e
[ "$code" -eq 0 ] || fail "second start exited $code, expected 0"
[ $((SECONDS - start)) -lt 10 ] || fail "second start did not end at once"
[ ! -e "$data" ] || fail "second start touched the data folder"
kill -0 "$first" 2>/dev/null || fail "the first instance ended"
pass "second start exits 0 at once without touching the data folder"
