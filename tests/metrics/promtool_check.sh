#!/bin/sh
# Runs `promtool check metrics` (its parser and its lint) on the text the
# program given as $1 prints: every finding fails.
command -v promtool >/dev/null || { echo "promtool missing: run scripts/deps.sh"; exit 1; }
out=$("$1" | promtool check metrics 2>&1)
rc=$?
[ -z "$out" ] || echo "$out"
[ $rc -eq 0 ]
