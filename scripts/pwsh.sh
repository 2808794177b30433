#!/bin/sh
# Runs the PowerShell engine of the script tests: the PowerShell global tool
# that scripts/deps.sh installs, found by its path, so that it runs whether
# or not the .NET tools folder is on PATH. A missing engine is an error.
tools="${DOTNET_CLI_HOME:-$HOME}/.dotnet/tools"
if [ -x "$tools/pwsh" ]; then
  exec "$tools/pwsh" "$@"
fi
echo "PowerShell engine not found at $tools/pwsh (scripts/deps.sh installs it)" >&2
exit 1
