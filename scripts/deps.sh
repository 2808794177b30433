#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that
# are missing, then the PowerShell engine of the script tests (from NuGet).
# Runs apt-get update once, and only when something is missing.
set -euo pipefail

packages=(
  cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev
  g++-mingw-w64-x86-64-posix
  wine wine64 xvfb xauth imagemagick xdotool fonts-dejavu-core
  python3 python3-markdown
  prometheus
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Building and running need no PowerShell engine: without one only the
# engine tests fail, and they say why.
bash "$(dirname "$0")/powershell-deps.sh" ||
  echo "deps.sh: the PowerShell engine or Pester could not be installed; the engine tests will fail" >&2
