#!/usr/bin/env bash
# Shows that a release is reproducible: clones the current commit into two
# differently named folders under /tmp, runs scripts/release.sh in each and
# compares the executables and the zips byte for byte. Slow (two full
# builds); never part of scripts/test.sh. The proven zip ends in dist/.
# Usage: scripts/release-twice.sh [COMMIT]
set -euo pipefail
cd "$(dirname "$0")/.."
commit=$(git rev-parse "${1:-HEAD}")
base=$(mktemp -d /tmp/vuko-repro.XXXXXX)
sides=("$base/a/vuko" "$base/second-clone/elsewhere/vuko-ruzedivoru")
exe=Vuko_Virivizude_Ag_ve_Rurozi_Zirazu.exe

for dir in "${sides[@]}"; do
  git clone -q --no-hardlinks "$PWD" "$dir"
  git -C "$dir" checkout -q --detach "$commit"
  echo "=== release in $dir"
  (cd "$dir" && bash scripts/release.sh --no-check)
done

a=${sides[0]} b=${sides[1]}
zip_a=$(ls "$a"/dist/*-win64.zip) zip_b=$(ls "$b"/dist/*-win64.zip)
echo "=== commit $commit"
sha256sum "$a/build/release/$exe" "$b/build/release/$exe" "$zip_a" "$zip_b"
if cmp "$a/build/release/$exe" "$b/build/release/$exe" && cmp "$zip_a" "$zip_b"; then
  echo "ok: the two clones give the same executable and the same zip"
  bash scripts/check-release.sh "$zip_a"
  mkdir -p dist
  cp "$zip_a" "$zip_a.sha256" dist/
  echo "the zip is in dist/"
  rm -rf "$base"
else
  echo "FAIL: the builds differ; both are kept in $base" >&2
  exit 1
fi
