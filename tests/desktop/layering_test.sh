#!/usr/bin/env bash
# The dependency rules between subsystems, read from the sources: a folder
# includes no header of the folders above it and its CMakeLists.txt links
# none of their libraries. One rule per line: FOLDER then the folders it
# must not reach.
# Usage: layering_test.sh SOURCE_ROOT
set -uo pipefail
root=${1:?source root}
rules=(
  "desktop install tray"
)
status=0
for rule in "${rules[@]}"; do
  read -r folder above <<<"$rule"
  for other in $above; do
    includes=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"](\.\./)*$other/" "$root/$folder" \
      --include='*.cpp' --include='*.hpp' --include='*.h' --include='*.rc')
    if [ -n "$includes" ]; then
      echo "FAIL: $folder/ includes headers of $other/:"; echo "$includes"; status=1
    fi
    links=$(sed 's/#.*//' "$root/$folder/CMakeLists.txt" | grep -noE "\bvuko_${other}[a-z_]*\b")
    if [ -n "$links" ]; then
      echo "FAIL: $folder/CMakeLists.txt links the $other/ libraries (line:name):"; echo "$links"; status=1
    fi
  done
done
[ "$status" -ne 0 ] || echo "ok: ${rules[*]}"
exit "$status"
