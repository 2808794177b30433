#!/usr/bin/env bash
# Builds one preset (and optional targets) while holding a machine-wide lock,
# so that only one compile runs at a time on this small machine.
# Usage: scripts/locked-build.sh PRESET [BUILD_DIR] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=$1; shift
dir=${1:-}; [ $# -gt 0 ] && shift
args=()
for t in "$@"; do args+=(--target "$t"); done
exec flock /tmp/vuko-build.lock bash -c '
  preset=$1; dir=$2; shift 2
  if [ -n "$dir" ]; then
    cmake --preset "$preset" -B "$dir" >/dev/null
    cmake --build "$dir" --parallel "$(nproc)" "$@"
  else
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" --parallel "$(nproc)" "$@"
  fi' _ "$preset" "$dir" "${args[@]}"
