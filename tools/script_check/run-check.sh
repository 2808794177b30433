#!/bin/sh
# Installs the checker when needed, then checks the given PowerShell files.
# Exit 77 (test skipped) only when node is not installed.
here=$(cd "$(dirname "$0")" && pwd) || exit 2
sh "$here/install.sh" || exit $?
exec node "$here/check.mjs" "$@"
