# Runs engine.Tests.ps1 with Pester imported by path, in the culture the
# process was started in, which must be -Culture, for one language mode. Exit 0 only when
# every test ran and passed: a missing Pester, a test left out or skipped,
# or a failure in discovery fails the run.
param(
  [Parameter(Mandatory)][string]$Culture,
  [Parameter(Mandatory)][string]$LanguageMode,
  [Parameter(Mandatory)][string]$Pester,
  [Parameter(Mandatory)][string]$Texts,
  [Parameter(Mandatory)][string]$Output
)
$ErrorActionPreference = 'Stop'
$PSStyle.OutputRendering = 'PlainText'
if (-not (Test-Path -LiteralPath $Pester)) {
  [Console]::Error.WriteLine("Pester not found at $Pester (scripts/deps.sh fetches it)")
  exit 1
}
Import-Module -Name (Resolve-Path -LiteralPath $Pester).ProviderPath
$container = New-PesterContainer -Path (Join-Path $PSScriptRoot 'engine.Tests.ps1') -Data @{
  Culture = $Culture; LanguageMode = $LanguageMode; Texts = $Texts; Output = $Output
}
$config = New-PesterConfiguration
$config.Run.Container = $container
$config.Run.PassThru = $true
$config.Output.Verbosity = 'Detailed'
$config.Output.RenderMode = 'Plaintext'
$result = Invoke-Pester -Configuration $config
$left = $result.SkippedCount + $result.NotRunCount + $result.InconclusiveCount
if ($result.Result -ne 'Passed' -or $result.FailedCount -gt 0 -or $left -gt 0 -or $result.PassedCount -eq 0) { exit 1 }
exit 0
