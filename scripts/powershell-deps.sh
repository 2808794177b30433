#!/usr/bin/env bash
# Installs what the script tests run on, from NuGet at fixed versions: the
# PowerShell engine (the PowerShell global tool, into the .NET tools folder)
# and the Pester module (into build/powershell-modules, imported by path).
# Each package is checked against its SHA-512 before anything in it runs;
# does nothing when both are in place.
set -euo pipefail
cd "$(dirname "$0")/.."

pwsh_version=7.6.9
pwsh_sha512=3b7c0eb9b54f608d56aab6a20c8287a2e3c52b8b1be87c4b9e693404fbd6d0034b346881938d00494ac20c3dfa5a22b24dc429e824eaef7d76a88defc1f7f326
pester_version=5.7.1
pester_sha512=0419649aaea0b783b24ed06e97d6be7ab0401018d7d4f928e75507427578493ba0927d46b3faae89127e58804008a774732a32f4ccc9bf9fade61c59a9564bd4

tools="${DOTNET_CLI_HOME:-$HOME}/.dotnet/tools"
pwsh_package="$tools/.store/powershell/$pwsh_version/powershell/$pwsh_version/powershell.$pwsh_version.nupkg"
modules=build/powershell-modules
pester_package="$modules/pester/$pester_version/pester.$pester_version.nupkg"

matches() {  # matches FILE SHA512
  [ -f "$1" ] && echo "$2  $1" | sha512sum --check --status
}

need_dotnet() {
  command -v dotnet >/dev/null 2>&1 && return 0
  echo "dotnet not found: the .NET SDK is needed to install the PowerShell engine of the tests" >&2
  exit 1
}

if ! matches "$pwsh_package" "$pwsh_sha512"; then
  need_dotnet
  echo "Installing PowerShell $pwsh_version (dotnet tool)"
  # Another version, or a damaged one, is replaced.
  dotnet tool uninstall --global PowerShell >/dev/null 2>&1 || true
  dotnet tool install --global PowerShell --version "$pwsh_version" >/dev/null
  if ! matches "$pwsh_package" "$pwsh_sha512"; then
    dotnet tool uninstall --global PowerShell >/dev/null 2>&1 || true
    echo "PowerShell $pwsh_version: the package differs from the pinned SHA-512; removed" >&2
    exit 1
  fi
fi

if ! matches "$pester_package" "$pester_sha512"; then
  need_dotnet
  echo "Fetching Pester $pester_version (NuGet)"
  rm -rf "$modules/pester/$pester_version"
  project=$(mktemp -d)
  trap 'rm -rf "$project"' EXIT
  cat >"$project/fetch.csproj" <<XML
<Project Sdk="Microsoft.NET.Sdk">
  <PropertyGroup><TargetFramework>netstandard2.0</TargetFramework></PropertyGroup>
  <ItemGroup><PackageDownload Include="Pester" Version="[$pester_version]" /></ItemGroup>
</Project>
XML
  dotnet restore "$project/fetch.csproj" --packages "$PWD/$modules" >/dev/null
  if ! matches "$pester_package" "$pester_sha512"; then
    rm -rf "$modules/pester/$pester_version"
    echo "Pester $pester_version: the package differs from the pinned SHA-512; removed" >&2
    exit 1
  fi
fi
