#!/bin/sh
# Runs one Windows program under Wine. The test script provides a private
# WINEPREFIX for the whole run; by hand, a prefix beside the build is used.
if [ -z "${WINEPREFIX:-}" ]; then
  WINEPREFIX="$(pwd)/.wineprefix"
  export WINEPREFIX
fi
export WINEDEBUG="${WINEDEBUG:--all}"
exec wine "$@"
