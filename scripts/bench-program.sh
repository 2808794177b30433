#!/usr/bin/env bash
# Figures for the whole program under Wine: time from start to the first
# painted frame next to a bare window's (median of 7, started in turn), its
# peak working set, and the CPU it costs while idle,
# first with the window open, then with it hidden in the tray, then open on
# the connections page, then hidden with the Prometheus endpoint on and
# scraped every 15 s (the scraper outside the measured group), with the
# adapter script's starts in each idle period (the stand-in logs each run).
#
# Two CPU figures for each: the program's own (user + system time of its
# Linux process, from /proc; Wine answers 0 for another process's
# GetProcessTimes), and the whole session's: the program, every child
# program it starts (the PowerShell stand-in) and wineserver. For the
# latter every process of the session is born into a cgroup v1 cpuacct
# group of its own, whose cpuacct.usage is their CPU time; the idle driver
# program in it sleeps. For scale, Wine's own notepad.exe peaks at about
# 30 MB resident here.
# Usage: scripts/bench-program.sh [IDLE_SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source scripts/bench-lib.sh

if [ "${1:-}" != --session ]; then
  scripts/deps.sh
  cmake --preset windows >/dev/null
  cmake --build --preset windows --parallel "$(nproc)" --target vuko_product vuko_driver minimal_window powershell_standin tracert_standin >/dev/null 2>&1
  work=$(mktemp -d /tmp/vuko-bench.XXXXXX)
  bench_make_group vuko-bench
  export WINEPREFIX="$work/prefix" WINEDEBUG=-all
  trap 'wineserver -k >/dev/null 2>&1 || true; wineserver -w >/dev/null 2>&1 || true; rm -rf "$work"; [ -z "$cgroup" ] || rmdir "$cgroup" 2>/dev/null || true' EXIT
  export WINEPATH="$(bench_standins "$root/build/windows")"
  export VUKO_BENCH_STANDIN_LOG="$work/standin.log"
  export VUKO_STANDIN_LOG="$(winepath -w "$VUKO_BENCH_STANDIN_LOG" 2>/dev/null)"
  # The display server stays outside the group: it stands for the
  # desktop's compositor, not for the program.
  xvfb-run -a -s '-screen 0 1600x1000x24' bash "$0" --session "${1:-120}" "$cgroup"
  exit
fi

# Inside the display session.
idle=$2 cgroup=$3
[ -z "$cgroup" ] || echo $$ >"$cgroup/tasks"
driver="$root/build/windows/tests/e2e/vuko_driver.exe"
exe=$(winepath -w "$root/build/windows/Vuko_Virivizude_Ag_ve_Rurozi_Zirazu.exe")
scripts/wine-prefix.sh || exit 1
# Never a probe beyond this machine from a benchmark.
scripts/quality-off.sh || exit 1
drv() { wine "$driver" "$@" 2>/dev/null | tr -d '\r'; return "${PIPESTATUS[0]}"; }
# One start outside the measurement, so that Wine has its files cached.
drv bench "$exe" 0 >/dev/null || true

# The first frame: the program and a bare window with one line of text,
# started in turn, seven times each.
minimal=$(winepath -w "$root/build/windows/bench/desktop/minimal_window.exe")
drv first-frames "$exe" "$minimal" >/dev/null || true
frames=$(for round in 1 2 3 4 5 6 7; do drv first-frames "$exe" "$minimal"; done)
program_ms=$(awk '{ print $2 }' <<<"$frames" | median)
minimal_ms=$(awk '{ print $4 }' <<<"$frames" | median)
awk -v p="$program_ms" -v m="$minimal_ms" -v n="$(wc -l <<<"$frames")" \
  'BEGIN { printf "first frame, median of %d: program %d ms, bare window %d ms, ratio %.2f\n", n, p, m, p / m }'

script_starts() { if [ -f "$VUKO_BENCH_STANDIN_LOG" ]; then grep -c 'Get-NetAdapterStatistics' "$VUKO_BENCH_STANDIN_LOG" || true; else echo 0; fi; }

# Marks the start and the end of an idle period; prints its two figures.
begin_idle() {
  pid=$(program_pid)
  start_ticks=$(ticks "$pid") start_ns=$(session_ns) start_s=$(date +%s.%N) start_scripts=$(script_starts)
}
end_idle() {
  local label=$1 used_ticks=$(( $(ticks "$pid") - start_ticks )) used_ns=$(( $(session_ns) - start_ns ))
  awk -v label="$label" -v t="$used_ticks" -v hz="$(getconf CLK_TCK)" -v ns="$used_ns" -v cg="$cgroup" \
    -v a="$start_s" -v b="$(date +%s.%N)" 'BEGIN {
      wall = b - a
      printf "%s, over %.0f s: program %.2f s CPU = %.2f%% of one core", label, wall, t / hz, 100 * t / hz / wall
      if (cg != "") printf "; whole session %.2f s = %.2f%%", ns / 1e9, 100 * ns / 1e9 / wall
      else printf "; whole session not measured (no writable cgroup v1 cpuacct)"
      printf "\n" }'
  awk -v label="$label" -v n=$(( $(script_starts) - start_scripts )) -v a="$start_s" -v b="$(date +%s.%N)" \
    'BEGIN { printf "%s: adapter script starts while idle: %d in %.0f s = %.1f per hour\n", label, n, b - a, n * 3600 / (b - a) }'
}

# For scale: the whole session with only the bare window, idle. Wine's own
# processes cost this much whatever program runs.
wine "$(winepath -u "$minimal")" >/dev/null 2>&1 &
bare=$!
sleep 10
start_ns=$(session_ns) start_s=$(date +%s.%N)
sleep "$idle"
awk -v ns=$(( $(session_ns) - start_ns )) -v a="$start_s" -v b="$(date +%s.%N)" -v cg="$cgroup" 'BEGIN {
  if (cg == "") exit
  printf "bare window for scale, over %.0f s: whole session %.2f s = %.2f%% of one core\n", b - a, ns / 1e9, 100 * ns / 1e9 / (b - a) }'
kill "$bare" 2>/dev/null; wineserver -k >/dev/null 2>&1 || true; wineserver -w >/dev/null 2>&1 || true

# Window open: the driver starts the program, waits for its first frame and
# settles, then reports markers around its idle period.
# (Not through drv: tr would hold the markers back until the end.)
wine "$driver" bench "$exe" "$idle" 2>/dev/null | while read -r line; do
  line=${line%$'\r'}
  case $line in
    "idle start") begin_idle ;;
    "idle end")
      end_idle "window open"
      echo "peak resident set: $(awk '/VmHWM/ { printf "%.1f MB", $2 / 1024 }' "/proc/$pid/status")"
      ;;
    "own CPU over"*) ;;  # Wine's GetProcessTimes of another process: always 0
    *) echo "$line" ;;
  esac
done

# Window hidden in the tray, as after the user closed it.
wine "$exe" --portable >/dev/null 2>&1 &
drv wait-window 30 || { echo "no window"; exit 1; }
wait_for_tray || true
drv close
sleep 20  # the first audit and the first passes, outside the measurement
drv visible && { echo "the window did not hide"; exit 1; }
begin_idle
sleep "$idle"
end_idle "window hidden"

# Open again on the connections page, whose tables are read every 2 s while
# it is shown.
drv tray-command 100 || true
drv keys ctrl+8 >/dev/null || { echo "no connections page"; exit 1; }
sleep 5
begin_idle
sleep "$idle"
end_idle "window open on the connections page"
drv tray-command 102 || true
wineserver -w

# Hidden again, with the Prometheus endpoint on loopback scraped every 15 s
# as an office's Prometheus would.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
data=$(bench_data_dir)
mkdir -p "$data"
printf '{"qualityEnabled": false, "metricsListen": "127.0.0.1:%s"}' "$port" >"$data/settings.json"
wine "$exe" --portable >/dev/null 2>&1 &
drv wait-window 30 || { echo "no window"; exit 1; }
wait_for_tray || true
drv close
sleep 20
(
  [ -z "$cgroup" ] || echo "$BASHPID" >/sys/fs/cgroup/cpuacct/tasks
  while :; do
    python3 -c 'import sys, urllib.request; urllib.request.urlopen("http://127.0.0.1:%s/metrics" % sys.argv[1], timeout=5).read()' "$port" ||
      echo "a scrape failed"
    sleep 15
  done
) &
scraper=$!
begin_idle
sleep "$idle"
end_idle "window hidden, endpoint scraped every 15 s"
kill "$scraper" 2>/dev/null || true
drv tray-command 102 || true
wineserver -w
