#!/usr/bin/env bash
# Makes the user guide's screenshots: builds the Windows program
# guide_screens, which paints every tab of a Turkish Windows 11 laptop
# (tests/desktop/guide_fixture.hpp) off-screen at the guide's image width,
# runs it under Wine in a fresh prefix with the development font mapping
# (scripts/wine-fonts.reg) and copies its PNG files, compressed and without
# time stamps, to docs/images/. Look at them, then commit them:
# scripts/release.sh takes them from there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
scripts/locked-build.sh windows "" guide_screens
program="$PWD/build/windows/tests/desktop/guide_screens.exe"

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
  cd "$1" && wine "$2"
  status=$?
  wineserver -w
  exit $status' _ "$work/shots" "$program"

mkdir -p docs/images
for shot in "$work"/shots/*.png; do
  convert "$shot" -strip -define png:compression-level=9 "docs/images/$(basename "$shot")"
  identify -format 'docs/images/%f %wx%h\n' "docs/images/$(basename "$shot")"
done
echo "look at them, then commit"
