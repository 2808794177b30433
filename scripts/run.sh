#!/usr/bin/env bash
# Builds the Windows program and starts it under Wine, with the development
# stand-ins for powershell.exe and tracert.exe first on the Wine PATH, so the
# dashboard shows this machine's live network traffic. Extra arguments are
# passed to the program (for example --background).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/deps.sh run
cmake --preset windows >/dev/null
cmake --build --preset windows --parallel "$(nproc)" --target vuko_product powershell_standin tracert_standin

export WINEPREFIX="${VUKO_WINEPREFIX:-$root/build/wine-dev}"
export WINEDEBUG=-all
export WINEPATH="$(winepath -w "$root/build/windows/tools/powershell_standin" 2>/dev/null);$(winepath -w "$root/build/windows/tools/tracert_standin" 2>/dev/null)"

# The prefix is made inside the display session that uses it: one made
# without a display cannot open windows later.
start='
  if [ ! -f "$WINEPREFIX/system.reg" ]; then "$1/scripts/wine-prefix.sh" || exit 1; fi
  # Never a probe beyond this machine from a development run.
  "$1/scripts/quality-off.sh" || exit 1
  wineserver -w
  # A development copy runs portable: no install question.
  exec wine "$1/build/windows/Vuko_Virivizude_Ag_ve_Rurozi_Zirazu.exe" --portable "${@:2}"'
if [ -n "${DISPLAY:-}" ]; then
  exec bash -c "$start" _ "$root" "$@"
fi

# No display: a virtual screen of our own on a free display number. Xvfb
# picks the number itself (-displayfd) and writes it once it accepts
# clients, so a display a test run or a second run.sh holds is never used.
number_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
xvfb=$!
trap 'wineserver -k >/dev/null 2>&1; kill $xvfb 2>/dev/null; rm -f "$number_file"' EXIT
number=""
for _ in $(seq 100); do
  number=$(tr -dc '0-9' <"$number_file")
  [ -n "$number" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$number" ]; then
  echo "run.sh: the virtual screen (Xvfb) could not be started" >&2
  exit 1
fi
echo "No display: the program runs on the virtual screen :$number. Look at it with"
echo "  DISPLAY=:$number import -window root shot.png"
DISPLAY=":$number" bash -c "$start" _ "$root" "$@"
