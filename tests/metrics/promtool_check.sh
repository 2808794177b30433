#!/bin/sh
# Runs `promtool check metrics` (its parser and its lint) on the text the
# program given as $1 prints. The lint's one advice the endpoint does not
# follow is the name vuko_network_speed_bits_per_second, which the metric's
# users were promised; every other finding fails.
command -v promtool >/dev/null || { echo "promtool missing: run scripts/deps.sh"; exit 1; }
out=$("$1" | promtool check metrics 2>&1)
rc=$?
[ -z "$out" ] || echo "$out"
[ $rc -eq 0 ] && exit 0
[ $rc -eq 3 ] || exit 1
others=$(echo "$out" | grep -vxF 'vuko_network_speed_bits_per_second use base unit "bytes" instead of "bits"')
[ -z "$others" ]
