#!/usr/bin/env bash
# Checks a release zip as a user receives it: it unpacks into one folder,
# SHA256SUMS matches the files, the guide needs no file beside it, and the
# executable starts under Wine (--help ends with exit code 0).
# Usage: scripts/check-release.sh [dist/....zip]   (default: the newest in dist/)
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
zip=${1:-$(ls -t dist/*-win64.zip 2>/dev/null | head -1)}
[ -f "$zip" ] || { echo "no release zip (run scripts/release.sh)" >&2; exit 1; }
zip=$(realpath "$zip")
name=$(basename "$zip" .zip)
exe=Vuko_Virivizude_Ag_ve_Rurozi_Zirazu.exe

work=$(mktemp -d /tmp/vuko-release-check.XXXXXX)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

/usr/bin/python3 -m zipfile -e "$zip" "$work/unpacked" || fail "the zip does not unpack"
[ "$(ls "$work/unpacked")" = "$name" ] || fail "the zip holds more than the folder $name"
folder="$work/unpacked/$name"
expected=$(printf '%s\n' KULLANIM.html SHA256SUMS "$exe")
[ "$(ls "$folder")" = "$expected" ] || fail "unexpected files: $(ls "$folder" | tr '\n' ' ')"
(cd "$folder" && sha256sum -c SHA256SUMS) || fail "SHA256SUMS does not match"
grep -q '<img ' "$folder/KULLANIM.html" || fail "the guide shows no screenshot"
! grep -Eq '<img [^>]*src="[^d]' "$folder/KULLANIM.html" || fail "the guide refers to an image file outside itself"

rc=0
flock /tmp/vuko-build.lock xvfb-run -a wine "$folder/$exe" --help >"$work/help.txt" 2>&1 || rc=$?
[ "$rc" -eq 0 ] || fail "$exe --help ended with $rc under Wine"
echo "ok: $name.zip unpacks, SHA256SUMS matches, $exe --help exits 0 under Wine"
