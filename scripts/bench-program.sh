#!/usr/bin/env bash
# Figures for the whole program under Wine: time from start to the first
# painted frame, its own CPU time over 60 s idle with the window open
# (child processes excluded) and its peak working set. Wine answers 0 for
# another process's GetProcessTimes, so the CPU time is also read from the
# Linux side (/proc) of the same process; for scale, Wine's own notepad.exe
# peaks at about 30 MB resident here.
# Usage: scripts/bench-program.sh [IDLE_SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
scripts/deps.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target vuko_product vuko_driver powershell_standin tracert_standin >/dev/null 2>&1

work=$(mktemp -d /tmp/vuko-bench.XXXXXX)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
export WINEPATH="$(winepath -w "$root/build/windows/tools/powershell_standin" 2>/dev/null)"

xvfb-run -a -s '-screen 0 1600x1000x24' bash -c '
  root=$1 idle=$2
  driver="$root/build/windows/tests/e2e/vuko_driver.exe"
  exe=$(winepath -w "$root/build/windows/Vuko_Virivizude_Ag_ve_Rurozi_Zirazu.exe")
  "$root/scripts/wine-prefix.sh" || exit 1
  # One start outside the measurement, so that Wine has its files cached.
  wine "$driver" bench "$exe" 0 >/dev/null 2>&1 || true
  # The Linux side of the same process: user + system clock ticks.
  ticks() { awk "{ print \$14 + \$15 }" "/proc/$1/stat"; }
  wine "$driver" bench "$exe" "$idle" 2>/dev/null | while read -r line; do
    line=${line%$'"'"'\r'"'"'}
    echo "$line"
    pid=$(pgrep -f -- "--portable\$" | head -1)
    case $line in
      "idle start") start_ticks=$(ticks "$pid"); start_s=$(date +%s.%N) ;;
      "idle end")
        used=$(( $(ticks "$pid") - start_ticks ))
        awk -v t="$used" -v hz="$(getconf CLK_TCK)" -v a="$start_s" -v b="$(date +%s.%N)" \
          "BEGIN { printf \"Linux view: own CPU %.2f s over %.0f s = %.2f%% of one core\\n\", t/hz, b-a, 100*t/hz/(b-a) }"
        echo "Linux view: peak resident set $(awk "/VmHWM/ { printf \"%.1f MB\", \$2/1024 }" "/proc/$pid/status")"
        ;;
    esac
  done
  wineserver -k
' _ "$root" "${1:-60}"
