#!/usr/bin/env bash
# Runs a command on an X display of its own (Xvfb with one screen of WxH), so
# that tests running side by side share no focus, keyboard or screen. Xvfb
# picks a free display number itself (-displayfd), so two starts at the same
# moment cannot take the same one, as two `xvfb-run -a` can.
# Usage: own_display.sh WxH COMMAND [ARG...]
set -uo pipefail
screen=$1; shift
dir=$(mktemp -d /tmp/vuko-display.XXXXXX)
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$dir/number" >"$dir/xvfb.log" 2>&1 &
xvfb=$!
child=""
stop() {
  [ -z "$child" ] || kill "$child" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  rm -rf "$dir"
}
trap stop EXIT
trap 'exit 143' TERM INT HUP

# Xvfb writes the number once it accepts connections.
end=$((SECONDS + 30))
until [ -s "$dir/number" ]; do
  if ! kill -0 "$xvfb" 2>/dev/null || [ $SECONDS -ge $end ]; then
    echo "no X display: $(cat "$dir/xvfb.log")" >&2
    exit 1
  fi
  sleep 0.05
done
export DISPLAY=":$(head -1 "$dir/number")"

# In the background, so that a TERM from ctest's time limit ends it too.
"$@" &
child=$!
wait "$child"
rc=$?
child=""
exit "$rc"
