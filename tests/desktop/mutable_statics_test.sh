#!/usr/bin/env bash
# The window's state lives in its object and the tray's in its own: no
# variable of desktop/ or tray/ holds state of its own. First the check is
# shown to find what it must (a fixture with each form of such a variable,
# beside constants it must let pass), then it runs on the two folders.
# usage: mutable_statics_test.sh NM SOURCE_ROOT FIXTURE_OBJECT LIBRARY...
set -uo pipefail
nm=$1 root=$2 fixture=$3; shift 3
check="$(dirname "$0")/mutable_statics_test.py"

found=$(python3 "$check" "$nm" --sources "$(dirname "$0")/mutable_statics_fixture.cpp" --objects "$fixture")
[ $? -eq 1 ] || { echo "FAIL: the fixture's mutable variables were not reported"; exit 1; }
for name in namespaceCounter classCounter localCounter; do
  grep -q "::$name\$" <<<"$found" || { echo "FAIL: $name not found in: $found"; exit 1; }
done
[ "$(grep -c . <<<"$found")" = 3 ] || { echo "FAIL: a constant was reported: $found"; exit 1; }
echo "ok: the fixture's three mutable variables found, its constants passed"

python3 "$check" "$nm" --sources "$root/desktop" "$root/tray" --objects "$@" || exit 1
echo "ok: no mutable variable in desktop/ and tray/ ($# libraries)"
