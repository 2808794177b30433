#!/usr/bin/env bash
# Builds the Windows program and starts it under Wine, with the development
# stand-ins for powershell.exe and tracert.exe first on the Wine PATH, so the
# dashboard shows this machine's live network traffic. Extra arguments are
# passed to the program (for example --background).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/deps.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target vuko_product powershell_standin tracert_standin

export WINEPREFIX="${VUKO_WINEPREFIX:-$root/build/wine-dev}"
export WINEDEBUG=-all
export WINEPATH="$(winepath -w "$root/build/windows/tools/powershell_standin" 2>/dev/null);$(winepath -w "$root/build/windows/tools/tracert_standin" 2>/dev/null)"

# The prefix is made inside the display session that uses it: one made
# without a display cannot open windows later.
start='
  if [ ! -f "$WINEPREFIX/system.reg" ]; then "$1/scripts/wine-prefix.sh" || exit 1; fi
  wineserver -w
  # A development copy runs portable: no install question.
  exec wine "$1/build/windows/Vuko_Virivizude_Ag_ve_Rurozi_Zirazu.exe" --portable "${@:2}"'
if [ -n "${DISPLAY:-}" ]; then
  exec bash -c "$start" _ "$root" "$@"
else
  # A virtual screen that anyone on this machine can look at:
  #   DISPLAY=:99 import -window root shot.png
  echo "No display: running on the virtual screen :99"
  Xvfb :99 -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'wineserver -k >/dev/null 2>&1; kill $xvfb 2>/dev/null' EXIT
  sleep 1
  DISPLAY=:99 bash -c "$start" _ "$root" "$@"
fi
