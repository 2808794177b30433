#!/usr/bin/env bash
# The connections page: a program with three loopback connections to
# another program's listener (a byte each way on each) and one UDP socket is
# listed with 3 established, 0 listening and 1 UDP; its line is in what
# Ctrl+C copies; once it has ended, it is gone within 4 seconds.
source "$(dirname "$0")/lib.sh"
prepare_prefix
holder="$VUKO_BUILD/tests/e2e/vuko_socket_holder.exe"
shots="$VUKO_BUILD/e2e-screens"
mkdir -p "$shots"
win() { winepath -w "$1"; }

start_product --portable
wait_window 30 "no dashboard window"

wine "$holder" listen "$(win "$E2E_DIR/port")" "$(win "$E2E_DIR/stop-listener")" >/dev/null 2>&1 &
wait_for 20 test -s "$E2E_DIR/port" || fail "the listener did not start"
port=$(tr -d '\r\n' <"$E2E_DIR/port")
wine "$holder" hold "$port" "$(win "$E2E_DIR/pid")" "$(win "$E2E_DIR/stop-holder")" >/dev/null 2>&1 &
holder_job=$!
wait_for 20 test -s "$E2E_DIR/pid" || fail "the holder did not connect"
pid=$(tr -d '\r\n' <"$E2E_DIR/pid")

drv keys ctrl+8 || fail "Ctrl+8"
# What Ctrl+C puts on the clipboard, each time asked afresh.
copied() { drv keys ctrl+c >/dev/null && drv clipboard; }
line="vuko_socket_holder.exe	$pid	3	0	1	127.0.0.1"
holder_listed() { copied | tr -d '\r' | grep -qxF "$line"; }
wait_for 15 holder_listed || { copied; fail "no line \"$line\" in the copied list"; }
pass "listed and copied: $line"
copied | head -1 | tr -d '\r' | grep -qxF "Program	PID	Bağlı	Dinleyen	UDP	Uzak adresler" ||
  fail "the copied list has no header line"
capture_png "$shots/connections.png"

touch "$E2E_DIR/stop-holder"
wait "$holder_job" || true
ended=$SECONDS
gone() { copied | tr -d '\r' | grep -q "	$pid	" && return 1; return 0; }
wait_for 8 gone || fail "the ended program is still listed"
took=$((SECONDS - ended))
[ "$took" -le 4 ] || fail "the ended program was listed for $took s"
pass "gone $took s after it ended"
touch "$E2E_DIR/stop-listener"
