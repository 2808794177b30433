# Shared set-up for whole-program tests: a fresh private Wine prefix per
# test, the development stand-ins first on the Wine PATH, and clean-up of
# every Wine process the test started.
set -euo pipefail

: "${VUKO_EXE:?path of the product executable}"
: "${VUKO_BUILD:?the Windows build folder}"

E2E_DIR=$(mktemp -d /tmp/vuko-e2e.XXXXXX)
export WINEPREFIX="$E2E_DIR/prefix"
export WINEDEBUG=-all
# The stand-ins: powershell.exe and tracert.exe built for development only.
standins=""
for d in "$VUKO_BUILD/tools/powershell_standin" "$VUKO_BUILD/tools/tracert_standin"; do
  [ -d "$d" ] && standins="$standins;$(winepath -w "$d" 2>/dev/null || true)"
done
export WINEPATH="${standins#;}"

cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$E2E_DIR"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "ok: $*"; }

# Creates the prefix and maps the missing "Segoe UI" to DejaVu Sans, which
# has the tab glyphs and the Turkish letters (development prefix only).
prepare_prefix() {
  wine wineboot -i >/dev/null 2>&1 || true
  wine regedit /S "$(winepath -w "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine-fonts.reg")" >/dev/null 2>&1 || true
  wineserver -w
}

# A Windows environment variable's value inside the prefix, as a Unix path.
wine_env_path() {
  local value
  value=$(wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r')
  winepath -u "$value" 2>/dev/null
}

# Waits up to $1 seconds for the command in "$@" (after the first) to succeed.
wait_for() {
  local limit=$1; shift
  local end=$((SECONDS + limit))
  while [ $SECONDS -lt $end ]; do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}
