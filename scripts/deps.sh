#!/usr/bin/env bash
# Installs the Debian packages a purpose needs, only those that are missing,
# running apt-get update once and only when something is missing.
#   deps.sh run   building the Windows program and running it under Wine
#   deps.sh       everything: also the native tests, the screenshots, the
#                 guide's converter and the PowerShell engine with Pester
#                 of the script tests (from NuGet)
set -euo pipefail

purpose=${1:-all}
case "$purpose" in
  run | all) ;;
  *) echo "usage: deps.sh [run|all]" >&2; exit 2 ;;
esac

# Configuring the Windows tree builds GoogleTest from Debian's sources.
packages=(
  cmake make libgtest-dev libgmock-dev
  g++-mingw-w64-x86-64-posix
  wine wine64 xvfb xauth fonts-dejavu-core
)
if [ "$purpose" = all ]; then
  # prometheus brings promtool and the server that scrapes the endpoint in the tests;
  # nftables and iproute2 the connection-quality test bed (namespaces, dropped echoes).
  packages+=(g++ libbenchmark-dev imagemagick xdotool python3 python3-markdown prometheus nftables iproute2)
fi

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

[ "$purpose" = all ] || exit 0
# Without the engine only the engine tests fail, and they say why.
bash "$(dirname "$0")/powershell-deps.sh" ||
  echo "deps.sh: the PowerShell engine or Pester could not be installed; the engine tests will fail" >&2
