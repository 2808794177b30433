#!/bin/sh
# Installs the PowerShell grammar checker's packages from the npm registry,
# exactly as package-lock.json pins them, into node_modules beside this file.
# Does nothing when they are installed already. Exit 77 when node or npm is
# missing, so that a test that needs them can be reported as skipped.
set -eu
cd "$(dirname "$0")"
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  echo "node/npm not found: PowerShell syntax check skipped" >&2
  exit 77
fi
# npm records what it installed in node_modules/.package-lock.json; when the
# lock file is not newer, the installation is current.
if [ -f node_modules/.package-lock.json ] &&
   [ ! package-lock.json -nt node_modules/.package-lock.json ] &&
   [ -f node_modules/tree-sitter-powershell/tree-sitter-powershell.wasm ] &&
   [ -f node_modules/web-tree-sitter/tree-sitter.wasm ]; then
  exit 0
fi
# Several tests may start at once: one installation at a time.
exec 9>node_modules.lock
if command -v flock >/dev/null 2>&1; then flock 9; fi
if [ -f node_modules/.package-lock.json ] &&
   [ ! package-lock.json -nt node_modules/.package-lock.json ]; then
  exit 0
fi
npm ci --no-audit --no-fund --loglevel=error
