#!/usr/bin/env bash
# Builds the Windows program for release in a clean folder and packs
# dist/Vuko_Virivizude_Ag_ve_Rurozi_Zirazu-<version>-win64.zip: the executable,
# the Turkish user guide as one HTML file (screenshots inside) and SHA256SUMS.
# The same commit gives the same executable and zip, byte for byte, in any
# folder: no paths or link time in the program, and every zip entry carries
# the commit's time (SOURCE_DATE_EPOCH), a fixed order and fixed permissions.
# Then checks the zip with scripts/check-release.sh.
# Usage: scripts/release.sh [--no-check]
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_ALL=C TZ=UTC
check=1
[ "${1:-}" = "--no-check" ] && check=0

# deps.sh also brings the guide's converter, Debian's python3-markdown,
# which Debian's own python3 finds.
bash scripts/deps.sh
py=/usr/bin/python3

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct) || {
    echo "not a git checkout: set SOURCE_DATE_EPOCH" >&2; exit 1; }
fi
export SOURCE_DATE_EPOCH
if [ -n "$(git status --porcelain --untracked-files=no 2>/dev/null)" ]; then
  echo "warning: uncommitted changes; this release is not exactly the commit $(git rev-parse --short HEAD)" >&2
fi

build=build/release
rm -rf "$build"
flock /tmp/vuko-build.lock bash -c '
  cmake -S . -B "$1" -G "Unix Makefiles" --toolchain cmake/mingw-w64-posix.cmake \
    -DCMAKE_BUILD_TYPE=Release -DVUKO_RELEASE=ON >/dev/null
  cmake --build "$1" --parallel "$(nproc)" --target vuko_product' _ "$build"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "no project version in $build/CMakeCache.txt" >&2; exit 1; }
# The version the window and the uninstall entry show must be this one too.
grep -rqF "\"Sürüm $version\"" desktop || { echo "the footer does not show Sürüm $version" >&2; exit 1; }
grep -q "kVersion = \"$version\"" install/install_plan.hpp || {
  echo "install/install_plan.hpp does not carry $version" >&2; exit 1; }

exe=Vuko_Virivizude_Ag_ve_Rurozi_Zirazu.exe
name=Vuko_Virivizude_Ag_ve_Rurozi_Zirazu-$version-win64
stage=$build/stage/$name
mkdir -p "$stage" dist
cp "$build/$exe" "$stage/$exe"
"$py" scripts/guide_html.py docs/KULLANIM.md "$stage/KULLANIM.html" "$version"
(cd "$stage" && sha256sum "$exe" KULLANIM.html > SHA256SUMS)
rm -f "dist/$name.zip"
"$py" scripts/release_zip.py "dist/$name.zip" "$build/stage" "$name"
(cd dist && sha256sum "$name.zip" > "$name.zip.sha256")

echo "version $version, SOURCE_DATE_EPOCH $SOURCE_DATE_EPOCH ($(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S UTC'))"
echo "exe  $(sha256sum "$build/$exe" | cut -d' ' -f1)  $exe"
echo "zip  $(cut -d' ' -f1 "dist/$name.zip.sha256")  dist/$name.zip"
[ "$check" -eq 0 ] || bash scripts/check-release.sh "dist/$name.zip"
