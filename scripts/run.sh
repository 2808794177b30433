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
if [ ! -d "$WINEPREFIX" ]; then
  wine wineboot -i >/dev/null 2>&1
  wine regedit /S "$(winepath -w "$root/scripts/wine-fonts.reg")" >/dev/null 2>&1
  wineserver -w
fi
export WINEPATH="$(winepath -w "$root/build/windows/tools/powershell_standin");$(winepath -w "$root/build/windows/tools/tracert_standin")"

exe="$root/build/windows/Vuko_Virivizude_Ag_ve_Rurozi_Zirazu.exe"
# Without an install question: the development copy runs portable.
if [ -n "${DISPLAY:-}" ]; then
  exec wine "$exe" --portable "$@"
else
  echo "No display: running under Xvfb (screen :99 via xvfb-run)."
  exec xvfb-run -a -s '-screen 0 1600x1000x24' wine "$exe" --portable "$@"
fi
