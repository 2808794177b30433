#!/usr/bin/env bash
# Makes the user guide's screenshots: builds the Windows program
# guide_screens, which paints every tab of a Turkish Windows 11 laptop
# (tests/desktop/guide_fixture.hpp) off-screen at the guide's image width,
# runs it under Wine in a fresh prefix with the development font mapping
# (scripts/wine-fonts.reg) and copies its PNG files, compressed and without
# time stamps, to docs/images/. The tray icon's menu is taken from the
# program itself, started in the background on the same virtual screen and
# right-clicked in Wine's tray. Look at them, then commit them:
# scripts/release.sh takes them from there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
scripts/locked-build.sh windows "" guide_screens vuko_product
program="$PWD/build/windows/tests/desktop/guide_screens.exe"
product="$PWD/build/windows/Vuko_Virivizude_Ag_ve_Rurozi_Zirazu.exe"

work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/shots"
xvfb-run -a -s '-screen 0 1600x1000x24' bash -c '
  scripts/wine-prefix.sh || exit 1
  # The product started below for the tray menu never probes beyond
  # this machine.
  scripts/quality-off.sh || exit 1
  (cd "$1" && wine "$2") || exit 1
  # The menu as the tray shows it: Wine puts its tray at the top left.
  wine "$3" --portable --background >/dev/null 2>&1 &
  tray=""
  for _ in $(seq 100); do
    tray=$(xdotool search --name "Wine System Tray" 2>/dev/null | head -1)
    [ -n "$tray" ] && break
    sleep 0.3
  done
  [ -n "$tray" ] || { echo "no tray window" >&2; exit 1; }
  sleep 3
  xdotool mousemove --window "$tray" 12 12 click 3
  sleep 1.5
  import -window root "$1/screen.png"
  wineserver -k
  # The tray strip and the menu below it, on the page colour instead of
  # the bare root window.
  convert "$1/screen.png" -crop 190x90+0+14 +repage -fill "#eef3f5" \
    -draw "color 185,85 floodfill" -draw "color 0,0 floodfill" -draw "color 185,0 floodfill" \
    "$1/tray-menu.png"
  rm "$1/screen.png"' _ "$work/shots" "$program" "$product"

mkdir -p docs/images
for shot in "$work"/shots/*.png; do
  convert "$shot" -strip -define png:compression-level=9 "docs/images/$(basename "$shot")"
  identify -format 'docs/images/%f %wx%h\n' "docs/images/$(basename "$shot")"
done
echo "look at them, then commit"
