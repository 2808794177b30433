#!/usr/bin/env bash
# Figures for the whole program under Wine: time from start to the first
# painted frame, its own CPU time over 60 s idle with the window open
# (child processes excluded) and its peak working set.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
scripts/deps.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target vuko_product vuko_driver powershell_standin tracert_standin >/dev/null

work=$(mktemp -d /tmp/vuko-bench.XXXXXX)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
export WINEPATH="$(winepath -w "$root/build/windows/tools/powershell_standin" 2>/dev/null)"
idle=${1:-60}

xvfb-run -a -s '-screen 0 1600x1000x24' bash -c '
  wine wineboot -i >/dev/null 2>&1
  wine regedit /S "$(winepath -w "$1/scripts/wine-fonts.reg")" >/dev/null 2>&1
  # A first start outside the measurement, so that Wine has loaded its DLLs.
  wine "$1/build/windows/tests/e2e/vuko_driver.exe" bench "$(winepath -w "$1/build/windows/Vuko_Virivizude_Ag_ve_Rurozi_Zirazu.exe")" 0 >/dev/null 2>&1 || true
  wine "$1/build/windows/tests/e2e/vuko_driver.exe" bench "$(winepath -w "$1/build/windows/Vuko_Virivizude_Ag_ve_Rurozi_Zirazu.exe")" "$2" 2>/dev/null | tr -d "\r"
  wineserver -k
' _ "$root" "$idle"
