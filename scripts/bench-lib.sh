# Shared by the benchmarks of the whole program under Wine
# (bench-program.sh, bench-quality.sh); sourced, never run.

# A cgroup v1 cpuacct group for the whole session, in $cgroup (empty where
# none can be made): every process born into it counts in its
# cpuacct.usage, the program, its child programs and wineserver alike.
bench_make_group() {
  cgroup=""
  if [ -w /sys/fs/cgroup/cpuacct ]; then
    cgroup=/sys/fs/cgroup/cpuacct/$1-$$
    mkdir "$cgroup"
  fi
}

# The development stand-ins of a Windows build folder, for WINEPATH.
bench_standins() {
  local build=$1 standins="" d
  for d in "$build/tools/powershell_standin" "$build/tools/tracert_standin"; do
    [ -d "$d" ] && standins="$standins;$(winepath -w "$d" 2>/dev/null || true)"
  done
  echo "${standins#;}"
}

# The program's data folder in the prefix (the --portable start's).
bench_data_dir() {
  echo "$(winepath -u "$(wine cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')" 2>/dev/null)/VukoVirivizude/DorvanetAnaliz"
}

# The median of numbers given one a line.
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The program's process: inside the session's group where there is one, so
# that a program another session runs on this machine is never taken.
program_pid() {
  local pid
  if [ -n "${cgroup:-}" ]; then
    for pid in $(cat "$cgroup/cgroup.procs"); do
      tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline" | grep -q -- '--portable *$' && { echo "$pid"; return 0; }
    done
    return 0
  else
    pgrep -f -- "--portable\$" | head -1
  fi
}
# User + system time of a Linux process (or /proc/PID/task/TID), in clock ticks.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
session_ns() { if [ -n "${cgroup:-}" ]; then cat "$cgroup/cpuacct.usage"; else echo 0; fi; }

# Closing hides the window once the tray icon is there (it comes after the
# first frame); drv is the caller's driver function.
wait_for_tray() {
  local try
  for try in $(seq 100); do
    drv list-windows | grep -q '"Wine System Tray" visible' && return 0
    sleep 0.2
  done
  return 1
}
