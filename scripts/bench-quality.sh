#!/usr/bin/env bash
# What the connection-quality probes cost while the program idles: the
# whole session's CPU (the program, its child programs and wineserver, in
# a cgroup v1 cpuacct group) and the program's own process, with the window
# open and then hidden in the tray, the probes off and on in alternating
# order, RUNS times each; then the median and the spread (min-max) of each
# figure and the difference the probes make against that spread. The probe
# thread's own CPU time comes from its Linux thread (Wine passes the name
# the program gives it, vuko-kalite, to /proc/PID/task/TID/comm).
#
# No probe leaves this machine: the program and its X display run in a
# network namespace made here, whose default route leads over a veth pair
# into a second one that holds the gateway (10.99.0.1) and the internet
# host (10.99.1.1) and forwards nothing; both are removed at the end. The
# probes-off runs write qualityEnabled false, the probes-on runs probe
# every 2 s.
#
# Usage: scripts/bench-quality.sh [RUNS] [IDLE_SECONDS]
# The Windows build folder is VUKO_BUILD, else build/windows; it is not
# built here. Needs root (ip netns) and ip.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source scripts/bench-lib.sh
source scripts/quality-testbed.sh

if [ "${1:-}" != --session ]; then
  runs=${1:-3} idle=${2:-60}
  build=$(cd "${VUKO_BUILD:-build/windows}" && pwd)
  [ -f "$build/Vuko_Virivizude_Ag_ve_Rurozi_Zirazu.exe" ] && [ -f "$build/tests/e2e/vuko_driver.exe" ] ||
    { echo "no product or driver in $build (set VUKO_BUILD or build the windows preset)" >&2; exit 1; }
  command -v ip >/dev/null || { echo "ip is needed (scripts/deps.sh installs it)" >&2; exit 1; }
  prog=vuko-bq$$-prog peer=vuko-bq$$-peer
  ip netns add "$prog" || { echo "creating a network namespace (ip netns add) is not permitted here" >&2; exit 1; }
  work=$(mktemp -d /tmp/vuko-bench-quality.XXXXXX)
  bench_make_group vuko-bench-quality
  export WINEPREFIX="$work/prefix" WINEDEBUG=-all
  trap 'wineserver -k >/dev/null 2>&1 || true; wineserver -w >/dev/null 2>&1 || true
        ip netns del "$prog" 2>/dev/null || true; ip netns del "$peer" 2>/dev/null || true
        rm -rf "$work"; [ -z "$cgroup" ] || rmdir "$cgroup" 2>/dev/null || true' EXIT
  ip netns add "$peer"
  quality_testbed_join "$prog" "$peer" vbq
  export WINEPATH="$(bench_standins "$build")"
  # The display server stays outside the group: it stands for the
  # desktop's compositor, not for the program.
  ip netns exec "$prog" bash tests/e2e/own_display.sh 1600x1000 bash "$0" --session "$runs" "$idle" "$build" "${cgroup:+${cgroup##*/}}"
  exit
fi

# Inside the program's namespace, on its own display.
runs=$2 idle=$3 build=$4 cgroup=""
# ip netns exec gave this session a sysfs of its own, without the cgroup
# hierarchies: the cpuacct one is mounted again, in this mount namespace only.
if [ -n "$5" ]; then
  hierarchy=$(mktemp -d /tmp/vuko-cpuacct.XXXXXX)
  mount -t cgroup -o cpuacct cgroup "$hierarchy"
  cgroup=$hierarchy/$5
fi
[ -z "$(ip route show default | grep -v 'via 10\.99\.0\.1 ')" ] || { echo "a way out of the test bed" >&2; exit 1; }
[ -z "$cgroup" ] || echo $$ >"$cgroup/tasks"
driver="$build/tests/e2e/vuko_driver.exe"
exe=$(winepath -w "$build/Vuko_Virivizude_Ag_ve_Rurozi_Zirazu.exe")
scripts/wine-prefix.sh || exit 1
data=$(bench_data_dir)
mkdir -p "$data"
drv() { wine "$driver" "$@" 2>/dev/null | tr -d '\r'; return "${PIPESTATUS[0]}"; }
hz=$(getconf CLK_TCK)

settings() {
  case $1 in
    off) printf '{"qualityEnabled": false}' ;;
    on) printf '{"qualityEnabled": true, "qualityIntervalSeconds": 2, "qualityHost": "10.99.1.1"}' ;;
  esac >"$data/settings.json"
}
start_program() {
  wine "$exe" --portable >/dev/null 2>&1 &
  started=$!
  drv wait-window 30 || { echo "no window" >&2; exit 1; }
  wait_for_tray || { echo "no tray icon" >&2; exit 1; }
}
end_program() {
  drv tray-command 102 || true
  local try
  for try in $(seq 150); do kill -0 "$started" 2>/dev/null || break; sleep 0.2; done
  # After the probes Wine's own processes (its network driver's) do not
  # always end by themselves: the next start begins with none of them.
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w
}

# The probe thread's CPU time in ns (the scheduler's figure, finer than
# clock ticks); empty while the program has no such thread.
probe_thread_ns() {
  local task
  for task in /proc/"$pid"/task/*; do
    [ "$(cat "$task/comm" 2>/dev/null)" = vuko-kalite ] || continue
    if [ -r "$task/schedstat" ]; then awk '{ print $1 }' "$task/schedstat"
    else echo $(( $(awk '{ print $14 + $15 }' "$task/stat") * 1000000000 / hz )); fi
    return
  done
}

# Clock ticks of the session's processes whose name matches: where the
# rest of the whole session's time goes (wineserver, and Wine's network
# driver process, winedevice.exe, which sends the echo requests).
group_ticks() {
  local p total=0
  [ -n "$cgroup" ] || { echo 0; return 0; }
  for p in $(cat "$cgroup/cgroup.procs"); do
    grep -qE "$1" "/proc/$p/comm" 2>/dev/null && total=$((total + $(ticks "$p" 2>/dev/null || echo 0)))
  done
  echo "$total"
}

# One idle period; appends "probes window wall session_ns program_ticks
# thread_ns wineserver_ticks winedevice_ticks" to the figures and prints
# the run's line.
figures=$(mktemp)
trap 'rm -f "$figures"; [ -z "${hierarchy:-}" ] || { umount "$hierarchy"; rmdir "$hierarchy"; }' EXIT
measure() {
  local probes=$1 window=$2 run=$3
  pid=$(program_pid)
  [ -n "$pid" ] || { echo "the program is not running" >&2; exit 1; }
  local t0 n0 s0 p0 w0 d0 t1 n1 s1 p1 w1 d1
  # This shell is in the group too: its own readings fall outside the
  # session's reading.
  t0=$(ticks "$pid") p0=$(probe_thread_ns) w0=$(group_ticks '^wineserver') d0=$(group_ticks '^winedevice')
  n0=$(session_ns) s0=$(date +%s.%N)
  sleep "$idle"
  n1=$(session_ns) s1=$(date +%s.%N)
  t1=$(ticks "$pid") p1=$(probe_thread_ns) w1=$(group_ticks '^wineserver') d1=$(group_ticks '^winedevice')
  local thread=-
  [ -z "$p0" ] || [ -z "$p1" ] || thread=$((p1 - p0))
  [ "$probes" = off ] || [ "$thread" != - ] || thread=missing
  echo "$probes $window $(awk -v a="$s0" -v b="$s1" 'BEGIN { print b - a }') $((n1 - n0)) $((t1 - t0)) $thread $((w1 - w0)) $((d1 - d0))" |
    tee -a "$figures" | awk -v run="$run" -v hz="$hz" -v cg="$cgroup" '{
      printf "run %d, probes %s, window %s, over %.0f s:", run, $1, $2, $3
      if (cg != "") printf " whole session %.2f s = %.2f%% (wineserver %.2f%%, winedevice.exe %.2f%%);",
        $4 / 1e9, 100 * $4 / 1e9 / $3, 100 * $7 / hz / $3, 100 * $8 / hz / $3
      printf " program %.2f s = %.2f%%", $5 / hz, 100 * $5 / hz / $3
      if ($6 == "missing") printf "; probe thread not found (a build from before it was named)"
      else if ($6 != "-") printf "; probe thread %.0f ms = %.3f%%", $6 / 1e6, 100 * $6 / 1e9 / $3
      printf " of one core\n" }'
}

# One start outside the measurement, so that Wine has its files cached.
settings off
start_program
end_program

for run in $(seq "$runs"); do
  order="off on"
  [ $((run % 2)) = 1 ] || order="on off"
  for probes in $order; do
    settings "$probes"
    start_program
    sleep 20  # the first audit and the first passes, outside the measurement
    measure "$probes" open "$run"
    drv close
    sleep 2
    drv visible && { echo "the window did not hide" >&2; exit 1; }
    measure "$probes" hidden "$run"
    end_program
  done
done

# Median and spread of each figure, in % of one core, then the difference
# the probes make against the wider of the two spreads.
echo
echo "median of $runs runs (min-max), % of one core:"
stats() {  # probes window column -> "median min max"
  awk -v p="$1" -v w="$2" -v c="$3" -v hz="$hz" '$1 == p && $2 == w {
      v = (c == 4 || c == 6) ? $c / 1e9 : $c / hz
      print 100 * v / $3 }' "$figures" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)], v[1], v[NR] }'
}
columns="5:program"
[ -z "$cgroup" ] || columns="4:whole-session $columns 7:wineserver 8:winedevice.exe"
for window in open hidden; do
  for column in $columns; do
    c=${column%%:*} name=${column#*:}
    read -r off_m off_lo off_hi < <(stats off "$window" "$c")
    read -r on_m on_lo on_hi < <(stats on "$window" "$c")
    awk -v w="$window" -v n="${name/-/ }" -v a="$off_m" -v al="$off_lo" -v ah="$off_hi" \
      -v b="$on_m" -v bl="$on_lo" -v bh="$on_hi" 'BEGIN {
        spread = (ah - al > bh - bl) ? ah - al : bh - bl
        d = b - a
        printf "window %s, %s: probes off %.2f%% (%.2f-%.2f), on %.2f%% (%.2f-%.2f); on - off %+.2f%% against a spread of %.2f%%: %s\n",
          w, n, a, al, ah, b, bl, bh, d, spread, (d <= spread && -d <= spread) ? "within" : "beyond" }'
  done
done
for window in open hidden; do
  awk -v w="$window" '$1 == "on" && $2 == w && $6 ~ /^[0-9]+$/ { print $6 / 1e6, 100 * $6 / 1e9 / $3 }' "$figures" |
    sort -g | awk -v w="$window" -v idle="$idle" '{ ms[NR] = $1; pct[NR] = $2 } END {
      if (NR == 0) { printf "window %s, probe thread: not found\n", w; exit }
      m = int((NR + 1) / 2)
      printf "window %s, probe thread over %d s: median %.0f ms = %.3f%% of one core (%.0f-%.0f ms)\n",
        w, idle, ms[m], pct[m], ms[1], ms[NR] }'
done

# That the probes were answered: what the program stored over every run.
python3 - "$data/internet-quality.json" <<'PY'
import json, sys
try:
    q = json.load(open(sys.argv[1], encoding="utf-8"))
except (OSError, ValueError) as e:
    sys.exit(f"no internet-quality.json to read ({e})")
for target in ("gateway", "internet"):
    hours = (q.get("hours") or {}).get(target) or []
    print(f"probes to the {target}, all runs: {sum(h.get('sent', 0) for h in hours)} sent, "
          f"{sum(h.get('lost', 0) for h in hours)} lost")
print(f"outages: {len(q.get('outages') or [])}")
PY
