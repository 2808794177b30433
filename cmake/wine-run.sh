#!/bin/sh
# Runs one Windows program under Wine. The test script provides a private
# WINEPREFIX for the whole run; by hand, a prefix beside the build is used.
# With VUKO_OWN_PREFIX set, the program gets a prefix and a wineserver of
# its own instead (a copy of the run's template where there is one),
# removed afterwards: the stand-in tests hung now and then in the run's
# long-lived shared prefix, never in a fresh one.
export WINEDEBUG="${WINEDEBUG:--all}"
if [ -n "${VUKO_OWN_PREFIX:-}" ]; then
  own=$(mktemp -d /tmp/vuko-own-prefix.XXXXXX)
  WINEPREFIX="$own/prefix"
  export WINEPREFIX
  "$(dirname "$0")/../scripts/wine-prefix.sh" >/dev/null 2>&1 || { rm -rf "$own"; exit 1; }
  rc=0
  wine "$@" || rc=$?
  wineserver -k >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1
  rm -rf "$own"
  exit "$rc"
fi
if [ -z "${WINEPREFIX:-}" ]; then
  WINEPREFIX="$(pwd)/.wineprefix"
  export WINEPREFIX
fi
exec wine "$@"
