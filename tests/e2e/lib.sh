# Shared set-up for whole-program tests: an X display and a private Wine
# prefix of the test's own, the development stand-ins first on the Wine
# PATH, and clean-up of every Wine process the test started.
set -euo pipefail
# A command whose failure ends the script says which, and where.
set -E
# (Not inside `set +e`, where a failure is looked at by the script itself.)
trap 'e2e_status=$?; [[ $- != *e* ]] || echo "FAIL: line $LINENO of ${0##*/}: \"$BASH_COMMAND\" ended with $e2e_status" >&2' ERR
# E2E_TRACE=1 traces every command of a script, also after its re-starts below.
[ -z "${E2E_TRACE:-}" ] || set -x

# A test whose figures count loopback bytes sets E2E_OWN_LOOPBACK before
# sourcing this file; where the machine allows it (root may unshare, ip is
# there) it then runs in a network namespace of its own, so the loopback
# traffic of tests running beside it does not add to its counters.
if [ -n "${E2E_OWN_LOOPBACK:-}" ] && [ -z "${E2E_IN_OWN_NETWORK:-}" ] &&
   command -v ip >/dev/null && unshare -n true 2>/dev/null; then
  # The stand-in lists the loopback adapter only once it has counted bytes,
  # and the program takes its adapter list at start: a few bytes are moved
  # first, so that the list never depends on which comes first, the
  # program's first pass or the test's traffic.
  E2E_IN_OWN_NETWORK=1 exec unshare -n bash -c 'ip link set lo up && python3 -c "
import socket
server = socket.create_server((\"127.0.0.1\", 0))
socket.create_connection(server.getsockname()).sendall(b\"x\" * 4096)" && exec bash "$@"' _ "$0" "$@"
fi

# Every test runs on an X display of its own, 1600 x 1000 or the size a test
# sets in E2E_SCREEN (WxH) before sourcing this file, so tests can run several at
# a time without taking each other's focus or keys.
if [ "${E2E_ON_SCREEN:-}" != "${E2E_SCREEN:=1600x1000}" ]; then
  E2E_ON_SCREEN=$E2E_SCREEN exec bash "$(dirname "${BASH_SOURCE[0]}")/own_display.sh" "$E2E_SCREEN" bash "$0" "$@"
fi

: "${VUKO_EXE:?path of the product executable}"
: "${VUKO_BUILD:?the Windows build folder}"

E2E_DIR=$(mktemp -d /tmp/vuko-e2e.XXXXXX)
export WINEPREFIX="$E2E_DIR/prefix"
export WINEDEBUG=-all

cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  [ -n "${KEEP_E2E:-}" ] || rm -rf "$E2E_DIR"
}
trap cleanup EXIT

# A failure, with what the driver said last (an element it did not find).
fail() {
  echo "FAIL: $*" >&2
  [ ! -s "$E2E_DIR/driver.log" ] || { echo "the driver said:"; tail -n 3 "$E2E_DIR/driver.log"; } >&2
  exit 1
}
pass() { echo "ok: $*"; }

# The prefix, with the missing "Segoe UI" mapped to DejaVu Sans, which has
# the tab glyphs and the Turkish letters (development prefix only): a copy
# of the booted template when ctest made one (VUKO_WINE_TEMPLATE), else
# booted here. Then the stand-ins, powershell.exe and tracert.exe built for
# development only, first on the Wine PATH.
prepare_prefix() {
  [ -z "${E2E_PREFIX_READY:-}" ] || return 0
  "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine-prefix.sh" || fail "could not make a Wine prefix"
  local standins="" d
  for d in "$VUKO_BUILD/tools/powershell_standin" "$VUKO_BUILD/tools/tracert_standin"; do
    [ -d "$d" ] && standins="$standins;$(winepath -w "$d" 2>/dev/null || true)"
  done
  export WINEPATH="${standins#;}"
  E2E_WIN_DIR=$(winepath -w "$E2E_DIR")
  # Nothing a test starts probes beyond this machine: a test that writes
  # its own settings.json writes qualityEnabled false too (quality.sh,
  # which turns it on, runs in network namespaces of its own). A test that
  # must start without any settings.json sets E2E_NO_SETTINGS and runs in
  # a network namespace with loopback alone, where no route leads out.
  if [ -n "${E2E_NO_SETTINGS:-}" ]; then
    if [ -z "${E2E_IN_OWN_NETWORK:-}" ]; then
      echo "SKIP: this test starts the program without settings and needs a network namespace of its own"
      exit 77
    fi
    [ -z "$(ip route show default)" ] || fail "a default route in the test's own network namespace"
  else
    test_settings '{}'
  fi
  E2E_PREFIX_READY=1
}

# Writes the test's settings.json: the keys of the JSON object $1 over
# those every test has. The connection-quality watch is off (quality.sh,
# which turns it on, runs in network namespaces of its own), and the
# program's real-time constants are short, so that a test waits seconds
# where a user's program waits a minute; a test that shows the defaults
# sets E2E_DEFAULT_TIMING.
test_settings() {
  local data
  data=$(data_dir) && mkdir -p "$data" || fail "no data folder in the prefix"
  python3 - "$data/settings.json" "$1" "${E2E_DEFAULT_TIMING:-}" <<'PY' || fail "could not write settings.json"
import json, sys
path, given, defaults = sys.argv[1], json.loads(sys.argv[2]), sys.argv[3]
settings = {"qualityEnabled": False}
if not defaults:
    settings.update({"saveIntervalSeconds": 5, "outageNoticeSeconds": 5, "adapterRetrySeconds": 10})
settings.update(given)
with open(path, "w", encoding="utf-8") as f:
    json.dump(settings, f, ensure_ascii=False)
PY
}

# A Windows environment variable's value inside the prefix, as a Unix path.
# Fails, saying so, when Wine did not answer: an empty path would put the
# test's files at the root of this machine.
wine_env_path() {
  local value path
  value=$(wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r')
  path=$(winepath -u "$value" 2>/dev/null)
  [ -n "$value" ] && [ -n "$path" ] || fail "Wine gave no path for %$1% (\"$value\")"
  echo "$path"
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

: "${VUKO_DRIVER:=}"
drv() { wine "$VUKO_DRIVER" "$@" 2>>"$E2E_DIR/driver.log" | tr -d '\r'; return "${PIPESTATUS[0]}"; }

# Waits up to $1 s for the dashboard window; else fails with $2 and what
# was there instead.
wait_window() {
  drv wait-window "$1" && return 0
  local seen="the program's process is gone"
  [ -z "${PRODUCT:-}" ] || ! kill -0 "$PRODUCT" 2>/dev/null || seen="the program's process runs"
  ! drv dialog "Program zaten çalışıyor" 0 >/dev/null || seen="$seen, saying \"Program zaten çalışıyor\""
  fail "$2 ($seen)"
}

# Starts the program in the background; its wine process id is in $PRODUCT.
start_product() {
  wine "$VUKO_EXE" "$@" >>"$E2E_DIR/product.log" 2>&1 &
  PRODUCT=$!
}

# Waits for the product process to end; its exit code is in $PRODUCT_EXIT.
wait_product_exit() {
  local limit=$1 end=$((SECONDS + $1))
  while kill -0 "$PRODUCT" 2>/dev/null; do
    [ $SECONDS -lt $end ] || return 1
    sleep 0.2
  done
  set +e; wait "$PRODUCT"; PRODUCT_EXIT=$?; set -e
  return 0
}

data_dir() {
  local base
  base=$(wine_env_path LOCALAPPDATA) || exit 1
  echo "$base/VukoVirivizude/DorvanetAnaliz"
}

# Today's bytes in traffic-usage.json $1: received by the loopback adapter,
# or with $2 = all, received and sent by every adapter; 0 when unreadable.
usage_today() {
  python3 - "$1" "${2:-loopback}" <<'PY'
import json, sys, datetime
try:
    with open(sys.argv[1], encoding="utf-8-sig") as f:
        days = json.load(f).get("days") or []
except (OSError, ValueError):
    print(0); sys.exit()
today = datetime.date.today().isoformat()
adapters = [a for d in days if d.get("date") == today for a in d.get("adapters") or []]
if sys.argv[2] == "all":
    print(sum(a.get("received", 0) + a.get("sent", 0) for a in adapters))
else:
    print(sum(a.get("received", 0) for a in adapters
              if a.get("name") in ("lo", "Loopback Pseudo-Interface 1")))
PY
}

# The page tabs by the names the sidebar shows, in its order.
TAB_NAMES=("Genel Bakış" "Ağ Trafiği" "Windows Bilgileri" "Ağ Testleri" "Raporlar" "Ayarlar"
  "Veri Kullanımı" "Bağlantılar" "İnternet Kalitesi")
click_tab() { drv press "${TAB_NAMES[$1]}" pagetab; }
# Whether tab $1 is the selected one (STATE_SYSTEM_SELECTED), as painted last.
tab_shown() {
  local state
  state=$(drv state "${TAB_NAMES[$1]}" pagetab) && (( state & 0x2 ))
}
selected_tab() {
  local i
  for i in "${!TAB_NAMES[@]}"; do tab_shown "$i" && { echo "$i"; return 0; }; done
  echo none
}

# Opens tab $1 and waits until the window shows it.
show_tab() {
  click_tab "$1" || return 1
  wait_for 5 tab_shown "$1"
}

# The accessible tree's rows without their indentation: role, role text,
# state, x,y,w,h (client coordinates), name, value; tab-separated.
tree_rows() { drv tree | sed 's/^ *//'; }
# The crop geometry (WxH+X+Y) of the first row that the awk condition $1
# selects (fields as in tree_rows).
region_where() {
  tree_rows | awk -F'\t' "$1"' { split($4, b, ","); printf "%sx%s+%s+%s\n", b[3], b[4], b[1], b[2]; found = 1; exit }
    END { exit !found }'
}
# The crop geometry of the element named $1 (with role $2).
region_of() {
  local x y w h
  read -r x y w h < <(drv location "$@") && echo "${w}x${h}+${x}+${y}"
}
# The status banner's text (the element of role alert, 8), if one is shown.
status_banner() { tree_rows | awk -F'\t' '$1 == 8 { print $5; exit }'; }

# Traces of a product started with WINEDEBUG=warn+seh into log $1: how many
# monitor passes with rates refreshed the tray tip.
passes_in() { grep -a -c 'OutputDebugString.*Vuko ipucu: ' "$1" || true; }

# The painted client area as PNG.
capture_png() {
  drv capture "$(winepath -w "$1.bmp")" && convert "$1.bmp" "$1" && rm -f "$1.bmp"
}

# Darkest red value (0..1) in a region of a PNG: text there is dark.
region_min() { convert "$1" -crop "$2" +repage -format '%[fx:minima.r]' info:; }
has_text() { awk -v v="$(region_min "$1" "$2")" 'BEGIN { exit !(v < 0.5) }'; }

# Windows' DPI setting in the prefix (96 is 100 %); programs started later
# see it.
set_log_pixels() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  wineserver -w
}

# A pixel colour of a PNG as RRGGBB.
png_pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }
# The colours (RRGGBB, a line each) of image $1 at the points "X,Y"...,
# read in one pass.
pixels() {
  local image=$1 format="" point
  shift
  for point in "$@"; do format+="%[hex:p{$point}] "; done
  convert "$image" -format "$format" info: | tr ' ' '\n' | grep . | cut -c1-6
}

tray_icon_shown() { drv list-windows | grep -q '"Wine System Tray" visible'; }
